#pragma once

#include <QStringList>
#include <QWidget>

namespace merova {

// One column of a date picker: the current entry in a band in the middle with its neighbours above
// and below, like a wheel. It only asks to be turned (stepRequested); its owner decides what the
// column then offers. Up and Down turn it by one place, Page Up and Page Down by five, Home and End
// to its ends; so do the mouse wheel and a click on an entry above or below the band. Other keys go
// on to the parent.
class WheelColumn final : public QWidget {
    Q_OBJECT
public:
    explicit WheelColumn(const QString& name, QWidget* parent = nullptr);

    void setEntries(const QStringList& texts, int currentIndex);
    QStringList entries() const { return m_texts; }
    int currentIndex() const { return m_current; }
    QString currentText() const { return m_texts.value(m_current); }

    QSize sizeHint() const override;

signals:
    // Positive places turn towards the later entries.
    void stepRequested(int places);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int rowHeight() const;

    QStringList m_texts;
    int m_current = 0;
    int m_wheelRemainder = 0;
};

} // namespace merova
