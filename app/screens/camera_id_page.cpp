/*
 * A black page shows a camera's id as selectable text with a back arrow above it. A click on the
 * arrow and the Escape key both end in goBack(), which pops the page off the navigator.
 */
#include "screens/camera_id_page.h"

#include "widgets/navigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace merova {

CameraIdPage::CameraIdPage(QString cameraId, QWidget* parent)
    : QWidget(parent), m_cameraId(std::move(cameraId)), m_back(new QToolButton(this)) {
    setObjectName(QStringLiteral("cameraIdPage"));
    // The palette's Window colour is painted behind the page only with this flag on; the id label
    // takes its white text from the same palette.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setIconSize(QSize(32, 32));
    m_back->setAutoRaise(true);
    m_back->setAccessibleName(QStringLiteral("←"));
    connect(m_back, &QToolButton::clicked, this, &CameraIdPage::goBack);

    auto* id = new QLabel(m_cameraId, this);
    id->setObjectName(QStringLiteral("cameraId"));
    id->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont idFont = id->font();
    idFont.setPixelSize(28);
    id->setFont(idFont);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignTop);
    // Spare height is split 1 to 2 around the id: of 300 spare pixels, 100 go above it and 200
    // below.
    layout->addStretch(1);
    layout->addWidget(id, 0, Qt::AlignCenter);
    layout->addStretch(2);
    setFocusProxy(m_back);
}

void CameraIdPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        goBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CameraIdPage::goBack() {
    // A page that is in no navigator stays as it is.
    if (auto* navigator = Navigator::of(this))
        navigator->pop();
}

} // namespace merova
