/*
 * Builds the window icon: on Windows from the big and small native icon handles, elsewhere from an
 * image in the Qt resources.
 */
#include "host/application_icon.h"

#if defined(Q_OS_WIN)
#include "host/win32/win32_host.h"

#include <QImage>
#include <QPixmap>
#endif

namespace merova {

#if defined(Q_OS_WIN)

QIcon applicationIcon(unsigned dpi) {
    QIcon icon;
    const win32::ApplicationIcons icons(dpi);
    for (void* handle : {icons.bigIcon(), icons.smallIcon()}) {
        // A missing or unconvertible handle is skipped, so the icon may end up with one size or
        // none.
        if (handle == nullptr)
            continue;
        const QImage image = QImage::fromHICON(static_cast<HICON>(handle));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

#else

QIcon applicationIcon(unsigned /*dpi*/) {
    return QIcon(QStringLiteral(":/merova/merova.ico"));
}

#endif

} // namespace merova
