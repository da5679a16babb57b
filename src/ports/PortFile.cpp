// PortFile: the part both platforms share. Each platform's folder applies
// the line settings and reads back what the port runs at; the comparison,
// and the failure when the port did not take them, are the same on both.
#include "PortFile.h"

#include "LineCheck.h"
#include "Translation.h"

void PortFile::configureLine(const LineSettings& settings)
{
    const std::optional<LineReadBack> got = applyLine(settings);
    if (!got)
        return;
    const std::string differs = lineDifferences(settings, *got);
    if (!differs.empty())
        throw problem(DeviceStep::Configure, FailureKind::SettingRefused,
                      withArgs(translate("MSComm", "the port did not take %1"), {differs}), lineRefusedHint());
}
