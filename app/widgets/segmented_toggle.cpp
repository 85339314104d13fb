/*
 * Keeps a row of checkable buttons in step with one selected index that only the owner changes.
 * Pressing a button restores its check mark and reports its index; the owner answers with
 * setSelected, which restyles the row.
 */
#include "widgets/segmented_toggle.h"

#include "widgets/theme/styles.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace merova {

SegmentedToggle::SegmentedToggle(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
}

void SegmentedToggle::setTexts(const QStringList& texts) {
    // A style sheet repolishes its segment: only new segments need theirs.
    const bool added = m_segments.size() < texts.size();
    while (m_segments.size() < texts.size()) {
        const int index = static_cast<int>(m_segments.size());
        auto* segment = new QPushButton(this);
        segment->setObjectName(QStringLiteral("segment%1").arg(index));
        segment->setCursor(Qt::PointingHandCursor);
        // Checked is what a screen reader tells of the segment in force; a press only asks for it.
        segment->setCheckable(true);
        connect(segment, &QPushButton::clicked, this, [this, index] {
            // Qt has already flipped the check mark when clicked arrives, so it is put back to
            // match m_selected before the press is reported.
            m_segments[index]->setChecked(index == m_selected);
            emit segmentPressed(index);
        });
        layout()->addWidget(segment);
        m_segments << segment;
    }
    // Surplus segments are hidden, not deleted: going from three texts to two leaves count() at 3,
    // the third blank and invisible.
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments[i]->setText(texts.value(i));
        m_segments[i]->setVisible(i < texts.size());
    }
    if (added)
        restyle();
}

// The index is not checked against the row; -1 leaves no segment selected.
void SegmentedToggle::setSelected(int index) {
    if (index == m_selected)
        return;
    m_selected = index;
    restyle();
}

void SegmentedToggle::restyle() {
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments[i]->setStyleSheet(theme::segmentStyle(i == m_selected));
        m_segments[i]->setProperty("selected", i == m_selected);
        m_segments[i]->setChecked(i == m_selected);
    }
}

} // namespace merova
