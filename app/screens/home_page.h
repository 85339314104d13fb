#pragma once

#include <QString>
#include <QWidget>

namespace merova {

// The camera grid.
class HomePage final : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QString title = QStringLiteral("Merova"), QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};

} // namespace merova
