#pragma once

#include "state/account/login_page_state.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace merova {

// The sign-in screen: e-mail, password with an eye button, "Remember Me" and "Login" in one black
// card centred on a black page. The remembered address is filled in when it opens.
class LoginPage final : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(QWidget* parent = nullptr);

    LoginPageState* state() const { return m_state; }

    QLineEdit* emailField() const { return m_emailField; }
    QLineEdit* passwordField() const { return m_passwordField; }
    QToolButton* eyeButton() const { return m_eyeButton; }
    QCheckBox* rememberMeBox() const { return m_rememberMeBox; }
    QPushButton* loginButton() const { return m_loginButton; }
    QLabel* emailErrorLabel() const { return m_emailError; }
    QLabel* passwordErrorLabel() const { return m_passwordError; }
    QFrame* card() const { return m_card; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    static constexpr int maximumCardWidth = 350;

private:
    void setUpFields();
    void buildCard();
    void buildScrollArea();
    void connectForm();
    void applyTexts();
    void render();

    LoginPageState* m_state;
    QScrollArea* m_scrollArea;
    QFrame* m_card;
    QLineEdit* m_emailField;
    QLabel* m_emailError;
    QLineEdit* m_passwordField;
    QToolButton* m_eyeButton;
    QLabel* m_passwordError;
    QCheckBox* m_rememberMeBox;
    QPushButton* m_loginButton;
};

} // namespace merova
