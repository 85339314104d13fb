#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace merova {

class CameraGrid;
class CameraSearchField;
class CameraSearchState;
class ShortcutRegistry;
class DrawerMenu;
class DrawerPanel;
class HomePageState;

// The camera grid below a category drop-down. It shows the process-wide lists of CameraCatalog at
// once and reloads them after its first frame.
class HomePage final : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QString title = QStringLiteral("Merova"), QWidget* parent = nullptr);

    QString title() const { return m_title; }

    HomePageState& state() const { return *m_state; }
    QComboBox* categoryBox() const { return m_categories; }
    CameraGrid* grid() const { return m_grid; }
    // Hidden while no search runs.
    CameraSearchField* searchField() const { return m_searchField; }
    // Says that the search found no camera.
    QLabel* noMatchLabel() const { return m_noMatch; }
    QToolButton* menuButton() const { return m_menu; }
    DrawerMenu* drawer() const;

    void openDrawer();
    void closeDrawer();
    // Opens the page of the camera over the home screen; nothing for an empty id.
    void goToDetailPage(const QString& cameraId);
    // Opens the live wall over the home screen with the wall's cameras, or the grid's first ones.
    void openWall();

protected:
    void showEvent(QShowEvent* event) override;
    // A control key that no control of the page took runs its shortcut; a printable one starts the
    // camera search with its text.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildTopBar();
    void setUpBody();
    void refreshCategories();
    void refreshCameras();
    void retranslate();
    void typeIntoSearch(const QString& text);
    void endSearch();
    // The tile's menu: add its camera to the wall, open the wall.
    void showTileMenu(const QString& cameraId, const QPoint& globalPosition);
    void addToWall(const QString& cameraId);

    QString m_title;
    HomePageState* m_state;
    ShortcutRegistry* m_shortcuts;
    QToolButton* m_menu;
    QComboBox* m_categories;
    CameraGrid* m_grid;
    CameraSearchState* m_search;
    CameraSearchField* m_searchField;
    QLabel* m_noMatch;
    DrawerPanel* m_drawerPanel = nullptr;
    bool m_loadStarted = false;
};

} // namespace merova
