#pragma once

#include "state/settings/settings_page_state.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace merova {

// The settings screen: the language drop-down. Its back action leads to a fresh home screen.
class Settings final : public QWidget {
    Q_OBJECT
public:
    explicit Settings(QWidget* parent = nullptr);

    MySettingsPageState& state() { return m_state; }
    QComboBox* languageDropDown() const { return m_dropDown; }
    QToolButton* backButton() const { return m_back; }
    QString titleText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildTopBar();
    void setUpLanguageChoice();
    QWidget* buildColumn();
    void retranslate();
    void onItemActivated(int index);
    void goHome();

    MySettingsPageState m_state;
    QToolButton* m_back;
    QLabel* m_title;
    QLabel* m_label;
    QComboBox* m_dropDown;
};

} // namespace merova
