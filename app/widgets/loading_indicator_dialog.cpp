#include "widgets/loading_indicator_dialog.h"

#include "languages/languages.h"
#include "state/app_context.h"
#include "widgets/accessibility/accessible_busy.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QTimer>
#include <QVBoxLayout>

namespace merova {

namespace {

// An indeterminate circular progress indicator: a blue arc turning around its centre.
class CircularProgressIndicator final : public QWidget {
public:
    explicit CircularProgressIndicator(QWidget* parent) : QWidget(parent), m_timer(this) {
        setFixedSize(kSize, kSize);
        m_timer.setInterval(16);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + kStepDegrees) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(theme::colour::blue, kStroke);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const qreal inset = kStroke / 2.0;
        const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise; turn clockwise.
        painter.drawArc(ring, -m_angle * 16, kArcDegrees * 16);
    }

private:
    static constexpr int kSize = 36;
    static constexpr int kStroke = 4;
    static constexpr int kArcDegrees = 270;
    static constexpr int kStepDegrees = 6;

    QTimer m_timer;
    int m_angle = 0;
};

PersistentDialog* buildProgressDialog(QWidget* context) {
    auto* dialog = new PersistentDialog(context);
    // It stands for work under way for its whole life.
    setAccessibleBusy(*dialog, true);
    dialog->setAccessibleName(Languages::of(dialog).pleaseWait());
    QWidget* card = dialog->card();
    auto* column = new QVBoxLayout(card);
    // Indicator padded 16 left, top and right; the text padded 16 on every side below it.
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(new CircularProgressIndicator(card), 0, Qt::AlignHCenter);
    auto* text = new QLabel(Languages::of(dialog).pleaseWait(), card);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    return dialog;
}

} // namespace

LoadingIndicatorDialog& LoadingIndicatorDialog::instance() {
    return *AppContext::instance().ensureChild<LoadingIndicatorDialog>(
        [](QObject* context) { return new LoadingIndicatorDialog(context); });
}

LoadingIndicatorDialog::LoadingIndicatorDialog(QObject* parent) : QObject(parent) {}

LoadingIndicatorDialog::~LoadingIndicatorDialog() {
    dismiss();
}

void LoadingIndicatorDialog::show(QWidget* context) {
    if (isDisplayed())
        return;
    m_context = context;
    // The dialog is drawn inside the screen's window and goes with that window when nobody
    // dismissed it. Held weakly: a dialog destroyed with its window leaves the next show() free to
    // open another.
    m_dialog = buildProgressDialog(context);
    m_dialog->open();
}

void LoadingIndicatorDialog::dismiss() {
    if (!isDisplayed())
        return;
    setAccessibleBusy(*m_dialog, false);
    m_dialog->finish();
    m_dialog = nullptr;
}

} // namespace merova
