// The wall's stored choice: its layout (first line of the input) and its cameras (the rest), as the
// store holds them.
#include "fuzz_support.h"

#include "helpers/key_value_store.h"
#include "state/wall/wall_selection.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

merova::KeyValueStore* store() {
    static QTemporaryDir dir;
    static const std::unique_ptr<merova::KeyValueStore> opened = merova::KeyValueStore::open(dir.path());
    return opened.get();
}

// At most as many cameras as the layout has tiles, none twice, none without an id.
void checkChoice(const merova::WallSelection& selection) {
    const QStringList& ids = selection.cameraIds();
    merova::fuzz::require(ids.size() <= selection.layout().tileCount());
    merova::fuzz::require(QSet<QString>(ids.begin(), ids.end()).size() == ids.size());
    merova::fuzz::require(!ids.contains(QString()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    merova::fuzz::ensureApplication();
    merova::fuzz::require(store() != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QList<QString> texts = fuzz::textsOf(data, size, 2);
    store()->saveValue(WallSelection::layoutKey, texts[0]);
    store()->saveValue(WallSelection::camerasKey, texts[1]);

    WallSelection selection;
    selection.attach(store());
    checkChoice(selection);
    // What the grid shows of the choice: only cameras of the grid, each once.
    QVector<StreamListResponseModel::Model> grid(3);
    for (int i = 0; i < grid.size(); ++i)
        grid[i].id = i < selection.cameraIds().size() ? selection.cameraIds()[i] : QString::number(i);
    const auto shown = selection.shownCameras(grid);
    fuzz::require(shown.size() <= selection.layout().tileCount() && shown.size() <= grid.size());

    // A change is saved, and a selection attached afterwards reads the same choice.
    selection.add(QStringLiteral("fuzz-camera"));
    checkChoice(selection);
    WallSelection again;
    again.attach(store());
    fuzz::require(again.cameraIds() == selection.cameraIds() && again.layout() == selection.layout());
    return 0;
}
