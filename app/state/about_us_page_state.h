#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace merova {

// What the about screen loads: the application's version and the personal-data protection text.
class MyAboutUsPageState final : public QObject {
    Q_OBJECT
public:
    explicit MyAboutUsPageState(QObject* parent = nullptr);

    // Reads the version, then loads the text; the context is the screen the network dialog covers.
    QCoro::Task<> afterFirstFrame(QWidget* context);
    // Keeps the text of a record with "success" true; anything else leaves the held text as it is.
    QCoro::Task<> getKvkkText(QWidget* context);

    // HTML; none until it has been received.
    const std::optional<QString>& kvkkText() const { return m_kvkkText; }

signals:
    void changed();

private:
    std::optional<QString> m_kvkkText;
};

} // namespace merova
