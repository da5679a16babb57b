#include "Banner.h"

#include <QString>

QPixmap bannerPicture(int width, int height, qreal devicePixelRatio)
{
    const QString name = QStringLiteral(":/images/banner-%1x%2").arg(width).arg(height);
    // The image reader takes the pixmap's device pixel ratio from the "@2x".
    if (devicePixelRatio > 1.0)
        if (const QPixmap dense(name + QStringLiteral("@2x.png")); !dense.isNull())
            return dense;
    return QPixmap(name + QStringLiteral(".png"));
}
