#pragma once

#include "state/route.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QLabel;
class QNetworkAccessManager;
class QPushButton;

namespace merova {

class ProfileAvatar;

// The navigation drawer of the home and about screens: the signed-in user's name, e-mail address
// and photo, and the entries home, about, settings and logout. Its entries ask for their screens
// through routeRequested, which the page carries out; the pages covering it leave it open beneath.
class DrawerMenu final : public QWidget {
    Q_OBJECT
public:
    // The profile photo's request fails when it moves no byte for this long.
    static constexpr std::chrono::milliseconds kPhotoTransferTimeout{30000};

    explicit DrawerMenu(QWidget* parent = nullptr,
                        std::chrono::milliseconds photoTransferTimeout = kPhotoTransferTimeout);

    QString accountName() const;
    QString accountEmail() const;
    // The loaded profile photo; null while there is none (the circle is then empty).
    QPixmap photo() const;

    QPushButton* homeEntry() const { return m_home; }
    QPushButton* aboutEntry() const { return m_about; }
    QPushButton* settingsEntry() const { return m_settings; }
    QPushButton* logoutEntry() const { return m_logout; }

signals:
    // An entry was chosen: the screen to show (logout has ended the session first).
    void routeRequested(merova::Route route);
    // The photo request has ended, with a picture or without one.
    void photoSettled();

protected:
    // The page's shortcuts are held back while the drawer is open: its keys are the drawer's.
    bool event(QEvent* event) override;
    // Tab and Backtab go round the entries, so the page behind the open drawer stays out of reach.
    bool focusNextPrevChild(bool next) override;

private:
    void retranslate();
    void loadPhoto(std::chrono::milliseconds transferTimeout);
    void openHome();
    void openAbout();
    void openSettings();
    void logout();

    QLabel* m_name;
    QLabel* m_email;
    ProfileAvatar* m_avatar;
    QPushButton* m_home;
    QPushButton* m_about;
    QPushButton* m_settings;
    QPushButton* m_logout;
    QNetworkAccessManager* m_network;
};

} // namespace merova
