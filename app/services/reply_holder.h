#pragma once

#include <QNetworkReply>
#include <QPointer>

namespace merova {

// Owns a network reply for the coroutine that waits on it. Releases it with deleteLater, because
// its signal resumes that coroutine; and only while it lives, because a manager that goes first
// (its thread ended) deletes its replies right after aborting them.
class ReplyHolder final {
public:
    explicit ReplyHolder(QNetworkReply* reply) : m_reply(reply) {}
    ~ReplyHolder() {
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyHolder(const ReplyHolder&) = delete;
    ReplyHolder& operator=(const ReplyHolder&) = delete;

    QNetworkReply* get() const { return m_reply; }
    QNetworkReply* operator->() const { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};

} // namespace merova
