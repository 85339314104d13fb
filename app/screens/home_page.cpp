#include "screens/home_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace merova {

HomePage::HomePage(QString title, QWidget* parent) : QWidget(parent), m_title(std::move(title)) {
    setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(m_title, this), 0, Qt::AlignCenter);
}

} // namespace merova
