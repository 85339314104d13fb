/*
 * Builds the sign-in form and binds it both ways to LoginPageState. What the user types or ticks
 * goes to the state's setters, and its changed signal runs render(), which copies the state back
 * into the widgets, so the state decides what is shown. The constructor sets up fields, card and
 * scroll area, then connects the signals and sets the texts. Only after that does it ask for the
 * remembered address, so that the change reaches render().
 */
#include "screens/login_page.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/screen_routes.h"
#include "utilities/app_assets.h"
#include "widgets/connectivity_helper.h"
#include "widgets/drag_scrolling.h"
#include "widgets/line_icon.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace merova {

namespace {

// The two eyes share one outline in drawGlyph(). The coordinates of all the pictures lie between 4
// and 44 on both axes.
enum class Glyph { Envelope, Lock, OpenEye, CrossedEye };

// The small line icons of the form, drawn rather than shipped as assets.
void drawGlyph(QPainter& painter, Glyph glyph) {
    switch (glyph) {
    case Glyph::Envelope:
        painter.drawRoundedRect(QRectF(6, 12, 36, 25), 3, 3);
        painter.drawPolyline(QPolygonF({QPointF(7, 14), QPointF(24, 27), QPointF(41, 14)}));
        break;
    case Glyph::Lock:
        painter.drawRoundedRect(QRectF(10, 21, 28, 21), 3, 3);
        // Angles are in sixteenths of a degree, so this is a half turn from the right end over the
        // top. The ellipse has its centre at y = 19, so the arc ends at (15, 19) and (33, 19), and
        // the two short lines below carry it down to the body at y = 21.
        painter.drawArc(QRectF(15, 6, 18, 26), 0, 180 * 16);
        painter.drawLine(QPointF(15, 19), QPointF(15, 21));
        painter.drawLine(QPointF(33, 19), QPointF(33, 21));
        painter.drawLine(QPointF(24, 29), QPointF(24, 34));
        break;
    case Glyph::OpenEye:
    case Glyph::CrossedEye: {
        QPainterPath outline(QPointF(4, 24));
        // A quadratic curve reaches only halfway to its control point. With the corners at y = 24
        // and the controls at 4 and 44, the lids peak at 14 and 34, which leaves room for the
        // pupil from 18 to 30.
        outline.quadTo(QPointF(24, 4), QPointF(44, 24));
        outline.quadTo(QPointF(24, 44), QPointF(4, 24));
        painter.drawPath(outline);
        painter.drawEllipse(QPointF(24, 24), 6, 6);
        if (glyph == Glyph::CrossedEye)
            painter.drawLine(QPointF(8, 40), QPointF(40, 8));
        break;
    }
    }
}

QIcon glyphIcon(Glyph glyph) {
    return lineIcon(theme::colour::fieldIcon, 3.5, [glyph](QPainter& painter) { drawGlyph(painter, glyph); });
}

// The eye's two pictures, drawn once: the form re-renders on every keystroke.
const QIcon& eyeIcon(bool crossed) {
    // Function statics are made at the first call, when the application object that pixmaps need
    // already exists.
    static const QIcon open = glyphIcon(Glyph::OpenEye);
    static const QIcon crossedOut = glyphIcon(Glyph::CrossedEye);
    return crossed ? crossedOut : open;
}

QLabel* errorLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setProperty("role", QStringLiteral("error"));
    label->setWordWrap(true);
    // A hidden label takes no room in the layout, so the form closes up while there is no error.
    label->hide();
    return label;
}

void showError(QLabel* label, const std::optional<LoginFieldError>& error) {
    // The message is looked up at each render, so an error already on screen changes language with
    // the rest of the form.
    label->setText(error ? LoginValidation::text(*error, Languages::of(label)) : QString());
    label->setVisible(error.has_value());
}

} // namespace

// Members are initialised in the order the header declares them: the card comes before the widgets
// inside it, and the password field before its eye button. The card starts without a parent and
// gets one from the layout in buildScrollArea().
LoginPage::LoginPage(QWidget* parent)
    : QWidget(parent), m_state(new LoginPageState(ConnectivityHelper::connectivity(), this)),
      m_scrollArea(new QScrollArea(this)), m_card(new QFrame), m_emailField(new QLineEdit(m_card)),
      m_emailError(errorLabel(m_card)), m_passwordField(new QLineEdit(m_card)),
      m_eyeButton(new QToolButton(m_passwordField)), m_passwordError(errorLabel(m_card)),
      m_rememberMeBox(new QCheckBox(m_card)), m_loginButton(new QPushButton(m_card)) {
    setObjectName(QStringLiteral("loginPage"));
    // A QWidget subclass does not paint the background of its style sheet without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::loginPageStyle());
    setUpFields();
    buildCard();
    buildScrollArea();
    setTabOrder(m_emailField, m_passwordField);
    setTabOrder(m_passwordField, m_eyeButton);
    setTabOrder(m_eyeButton, m_rememberMeBox);
    setTabOrder(m_rememberMeBox, m_loginButton);
    connectForm();
    applyTexts();
    m_state->setUserEmail();
    setFocusProxy(m_emailField);
}

void LoginPage::setUpFields() {
    m_emailField->addAction(glyphIcon(Glyph::Envelope), QLineEdit::LeadingPosition);
    m_passwordField->addAction(glyphIcon(Glyph::Lock), QLineEdit::LeadingPosition);

    // The eye sits inside the field at its end and takes part in the Tab order.
    m_eyeButton->setCursor(Qt::ArrowCursor);
    m_eyeButton->setFocusPolicy(Qt::StrongFocus);
    m_eyeButton->setIconSize(QSize(22, 22));
    auto* passwordRow = new QHBoxLayout(m_passwordField);
    passwordRow->setContentsMargins(0, 0, 6, 0);
    passwordRow->addStretch(1);
    passwordRow->addWidget(m_eyeButton);
    // Keeps the typed text from running under the eye, which lies over the field. The 22-pixel
    // icon and the 6-pixel margin make 28, and 32 leaves a little for the button's own edge.
    m_passwordField->setTextMargins(0, 0, 32, 0);

    // Outside a dialog a push button takes Return only when it is auto-default: Return on the focused
    // button then presses it, as Space does.
    m_loginButton->setAutoDefault(true);
    m_loginButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LoginPage::buildCard() {
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setMaximumWidth(maximumCardWidth);
    m_card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* logo = new QLabel(m_card);
    // The logo is asked for at 350 - 50 = 300 pixels wide, which fits the 350 - 2 * 16 = 318
    // inside the card's margins. The pixel ratio keeps it sharp on dense screens.
    const QPixmap logoImage = AppAssets::picture(QStringLiteral("merova_logo.png"),
                                                 QSize(maximumCardWidth - 50, 0), logo->devicePixelRatioF());
    if (!logoImage.isNull())
        logo->setPixmap(logoImage);
    logo->setAlignment(Qt::AlignCenter);

    auto* form = new QVBoxLayout(m_card);
    form->setContentsMargins(16, 24, 16, 24);
    form->setSpacing(6);
    form->addWidget(logo);
    form->addSpacing(28);
    form->addWidget(m_emailField);
    form->addWidget(m_emailError);
    form->addSpacing(12);
    form->addWidget(m_passwordField);
    form->addWidget(m_passwordError);
    form->addSpacing(8);
    form->addWidget(m_rememberMeBox);
    form->addSpacing(16);
    form->addWidget(m_loginButton);
}

void LoginPage::buildScrollArea() {
    // The card in the middle of the page, which scrolls when the window is too small for it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("loginContent"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stretches of 1, 2 and 1 give the card about half the width until it meets its maximum: about
    // 300 of 600 pixels, but 350 of 1000, with the rest shared by the two sides.
    row->addWidget(m_card, 2);
    row->addStretch(1);
    auto* column = new QVBoxLayout(content);
    column->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    m_scrollArea->setObjectName(QStringLiteral("loginScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The content grows with the viewport, which is what lets its stretches centre the card. Once
    // the viewport is smaller than the content's minimum, it scrolls.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(content);
    DragScroller::install(m_scrollArea);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_scrollArea);
}

void LoginPage::connectForm() {
    // textEdited is sent for the user's typing but not for setText(), so the text that render()
    // writes does not come back as a new edit.
    connect(m_emailField, &QLineEdit::textEdited, m_state, &LoginPageState::setEmail);
    connect(m_passwordField, &QLineEdit::textEdited, m_state, &LoginPageState::setPassword);
    // "Next" on the e-mail field; Enter in the password field is left without an action.
    connect(m_emailField, &QLineEdit::returnPressed, m_passwordField, qOverload<>(&QWidget::setFocus));
    connect(m_eyeButton, &QToolButton::clicked, m_state, &LoginPageState::togglePasswordVisible);
    connect(m_rememberMeBox, &QCheckBox::toggled, m_state, &LoginPageState::setRememberMe);
    connect(m_loginButton, &QPushButton::clicked, m_state, [this] { m_state->login(); });
    connect(m_state, &LoginPageState::changed, this, &LoginPage::render);
    bindScreenState(*m_state, this);
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this, &LoginPage::applyTexts);
}

void LoginPage::applyTexts() {
    const Languages& texts = Languages::of(this);
    m_eyeButton->setAccessibleName(texts.accessibleShowPassword());
    // The fields and their icons are read by what they ask for.
    for (auto [field, hint] :
         {std::pair{m_emailField, texts.emailHint()}, std::pair{m_passwordField, texts.passwordHint()}}) {
        field->setAccessibleName(hint);
        for (QAction* icon : field->actions())
            icon->setText(hint);
    }
    m_emailField->setPlaceholderText(texts.emailHint());
    m_passwordField->setPlaceholderText(texts.passwordHint());
    m_rememberMeBox->setText(texts.rememberMe());
    m_loginButton->setText(texts.login());
    // Error messages are translated in showError(), so a language change has to render the form as
    // well.
    render();
}

void LoginPage::render() {
    // setText() moves the cursor to the end. Skipping it when the text already matches lets the
    // user type in the middle of a word.
    if (m_emailField->text() != m_state->email())
        m_emailField->setText(m_state->email());
    if (m_passwordField->text() != m_state->password())
        m_passwordField->setText(m_state->password());
    m_passwordField->setEchoMode(m_state->passwordVisible() ? QLineEdit::Normal : QLineEdit::Password);
    // An open eye offers to show the hidden password; a crossed eye offers to hide it again.
    m_eyeButton->setIcon(eyeIcon(m_state->passwordVisible()));
    m_eyeButton->setProperty("glyph", m_state->passwordVisible() ? QStringLiteral("crossedEye")
                                                                 : QStringLiteral("openEye"));
    // toggled is sent only when the tick really changes, so writing the state's own value back
    // ends the round trip here.
    m_rememberMeBox->setChecked(m_state->rememberMe());
    showError(m_emailError, m_state->emailError());
    showError(m_passwordError, m_state->passwordError());
}

} // namespace merova
