#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QToolButton;

namespace merova {

class CameraGrid;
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
    QToolButton* menuButton() const { return m_menu; }
    DrawerMenu* drawer() const;

    void openDrawer();
    void closeDrawer();
    // Opens the page of the camera over the home screen; nothing for an empty id.
    void goToDetailPage(const QString& cameraId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void refreshCategories();
    void refreshCameras();
    void retranslate();

    QString m_title;
    HomePageState* m_state;
    QToolButton* m_menu;
    QComboBox* m_categories;
    CameraGrid* m_grid;
    DrawerPanel* m_drawerPanel = nullptr;
    bool m_loadStarted = false;
};

} // namespace merova
