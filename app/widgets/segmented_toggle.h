#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace merova {

// A row of segments of which one shows as selected. A press reports the segment's index and
// changes nothing: the selection follows only what the owner sets (the flag it stands for).
class SegmentedToggle final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedToggle(QWidget* parent = nullptr);

    void setTexts(const QStringList& texts);
    void setSelected(int index);
    int selected() const { return m_selected; }
    QPushButton* segment(int index) const { return m_segments.value(index); }
    int count() const { return static_cast<int>(m_segments.size()); }

signals:
    void segmentPressed(int index);

private:
    void restyle();

    QList<QPushButton*> m_segments;
    int m_selected = -1;
};

} // namespace merova
