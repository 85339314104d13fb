#pragma once

#include "state/wall/wall_page_state.h"

#include <QVector>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace merova {

class LogoTitleBar;
class ShortcutRegistry;
class SegmentedToggle;
class WallTile;

// The live wall, pushed over the home screen: a title bar with the way back and the layout switch,
// and one live tile per camera of the wall's choice. Its players run only while it is on screen;
// a double click on a tile opens that camera's view over it.
class WallPage final : public QWidget {
    Q_OBJECT
public:
    // The cameras and layout of the context's wall choice, played by the video plug-ins' players.
    explicit WallPage(QWidget* parent = nullptr);
    // The tiles go before the state, whose players they draw.
    ~WallPage() override;

    WallPageState& state() const { return *m_state; }
    ShortcutRegistry& shortcuts() const { return *m_shortcuts; }
    QToolButton* backButton() const { return m_back; }
    SegmentedToggle* layoutSwitch() const { return m_layoutSwitch; }
    const QVector<WallTile*>& tiles() const { return m_tiles; }
    QLabel* emptyNote() const { return m_empty; }

    void goBack();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTiles();
    void dropTiles();
    void placeTiles();
    void renderTile(int index);
    void retranslate();
    void openCameraView(const QString& cameraId);

    std::unique_ptr<WallPageState> m_state;
    std::unique_ptr<ShortcutRegistry> m_shortcuts;
    LogoTitleBar* m_titleBar;
    QToolButton* m_back;
    QLabel* m_title;
    SegmentedToggle* m_layoutSwitch;
    QWidget* m_area;
    QLabel* m_empty;
    QVector<WallTile*> m_tiles;
};

} // namespace merova
