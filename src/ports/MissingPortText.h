// MissingPortText: the one sentence for a port name this computer does not
// have, with the ports of its kind it has: the window's tooltip and the
// failure of a test on that name both say it, each with what follows.
//
//   missingPortClause("COM2", {"COM3 (USB-SERIAL CH340)", "COM7"})
//       "this computer has no COM2; it has COM3 (USB-SERIAL CH340), COM7"
//   missingPortClause("LPT1", {})
//       "this computer has no LPT port"
//   sentenceStart(clause)   the clause opening a sentence: "This computer ..."
#pragma once

#include <string>
#include <vector>

// present: the ports of the name's kind (COM or LPT), in order, each as the
// caller labels it.
std::string missingPortClause(const std::string& name, const std::vector<std::string>& present);

std::string sentenceStart(std::string clause);
