/*
 * Checks camera search at two levels: the text matcher on its own, then the state object that ties
 * a query to the camera catalog. The matcher is given a list of names and answers a query with the
 * positions of the names that contain it. The state object takes its names from the catalog,
 * reruns the search when the query or the list changes, and signals each change. Its result has no
 * value while no search runs, which differs from an empty list, meaning a search without hits.
 */
#include "state/home/camera_catalog.h"
#include "state/home/camera_search.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace merova {
namespace {

using namespace Qt::StringLiterals;

TEST(CameraSearchTest, MatchesAPartOfTheNameWhateverItsCaseAndAccents) {
    struct Case {
        const char16_t* name;
        const char16_t* query;
        bool found;
    };
    const std::vector<Case> cases = {
        // Turkish i in both directions.
        {u"İstanbul Köprü", u"ist", true},
        {u"İstanbul Köprü", u"İST", true},
        {u"istasyon", u"İst", true},
        {u"Işık Sokak", u"ISIK", true},
        {u"Işık Sokak", u"ışık", true},
        {u"ISIK", u"ışık", true},
        {u"Kapı", u"KAPI", true},
        // Accents and Turkish letters read as their bare letters.
        {u"Şule Bahçe", u"sule", true},
        {u"Çağrı Merkezi", u"cagri", true},
        {u"Özgür Cadde", u"ozgur", true},
        {u"Café Door", u"e d", true},
        {u"Gate", u"gâte", true},
        {u"Ürün Deposu", u"URUN", true},
        // Case only.
        {u"Front Door", u"FRONT door", true},
        {u"Front Door", u"nt do", true},
        // Blanks at the ends and runs of blanks do not count.
        {u"Front  Door", u" front door ", true},
        // Misses.
        {u"Front Door", u"back", false},
        {u"Şule", u"sula", false},
        {u"Işık", u"isikk", false},
        {u"Kamera 12", u"123", false},
        {u"", u"a", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QString query = QString::fromUtf16(c.query);
        // With one name per fresh search, the result holds either index 0 or nothing, so its size
        // alone tells whether the pair matched.
        CameraSearch search;
        search.setNames({name});
        EXPECT_EQ(search.matches(query).size() == 1, c.found)
            << name.toStdString() << " / " << query.toStdString();
    }
}

TEST(CameraSearchTest, ReturnsTheIndexesOfTheMatchesInListOrder) {
    CameraSearch search;
    // The null name keeps its place at index 3, so "Back GATE" is still reported as 4. Dropping
    // unnamed entries would shift every later index.
    search.setNames({u"Gate North"_s, u"Yard"_s, u"gate south"_s, QString(), u"Back GATE"_s});
    EXPECT_EQ(search.matches(u"gate"), (QVector<int>{0, 2, 4}));
    EXPECT_EQ(search.matches(u"south"), (QVector<int>{2}));
    EXPECT_EQ(search.matches(u"garage"), QVector<int>{});
    // A blank query finds every camera, the unnamed one too.
    EXPECT_EQ(search.matches(u""), (QVector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(search.matches(u"   "), (QVector<int>{0, 1, 2, 3, 4}));

    // A second call replaces the earlier names; if it appended, the count would be 6 and "gate"
    // would still be found.
    search.setNames({u"Yard"_s});
    EXPECT_EQ(search.nameCount(), 1);
    EXPECT_EQ(search.matches(u"gate"), QVector<int>{});
}

StreamListResponseModel cameraList(const QStringList& names) {
    StreamListResponseModel list;
    list.success = true;
    // The list has to be assigned before the loop appends through it. A default response, without
    // this and the success flag, serves below as the failed answer.
    list.model = QVector<StreamListResponseModel::Model>();
    for (const QString& name : names) {
        StreamListResponseModel::Model camera;
        camera.id = name;
        camera.displayName = name;
        list.model->append(camera);
    }
    return list;
}

class CameraSearchStateTest : public ::testing::Test {
protected:
    CameraCatalog m_catalog;
};

TEST_F(CameraSearchStateTest, FollowsTheQueryAndTheCatalog) {
    m_catalog.setStreams(cameraList({u"Gate"_s, u"Yard"_s, u"Side gate"_s}));
    CameraSearchState state(m_catalog);
    // The spy is attached after the first list is loaded, so its count starts at the first query.
    QSignalSpy changed(&state, &CameraSearchState::changed);
    EXPECT_FALSE(state.matches().has_value());

    state.setQuery(u"GATE"_s);
    EXPECT_EQ(state.matches(), (QVector<int>{0, 2}));
    EXPECT_EQ(changed.size(), 1);
    state.setQuery(u"GATE"_s);
    EXPECT_EQ(changed.size(), 1) << "the same query changes nothing";

    // A new camera list is searched with the running query.
    m_catalog.setStreams(cameraList({u"Yard"_s, u"Back gate"_s}));
    EXPECT_EQ(state.matches(), (QVector<int>{1}));
    EXPECT_EQ(changed.size(), 2);
    // A failed answer leaves no cameras.
    m_catalog.setStreams(StreamListResponseModel{});
    EXPECT_EQ(state.matches(), QVector<int>{});

    state.clear();
    EXPECT_TRUE(state.query().isEmpty());
    EXPECT_FALSE(state.matches().has_value());
    // The third signal came from the failed answer, the fourth from clearing the query.
    EXPECT_EQ(changed.size(), 4);
    // Without a search a new list changes nothing here.
    m_catalog.setStreams(cameraList({u"Gate"_s}));
    EXPECT_EQ(changed.size(), 4);
    // The list that arrived while no search ran is still the one searched now.
    state.setQuery(u"gat"_s);
    EXPECT_EQ(state.matches(), (QVector<int>{0}));
}

TEST_F(CameraSearchStateTest, ABlankQueryShowsEveryCamera) {
    m_catalog.setStreams(cameraList({u"Gate"_s, u"Yard"_s}));
    CameraSearchState state(m_catalog);
    state.setQuery(u"zzz"_s);
    EXPECT_EQ(state.matches(), QVector<int>{});
    // Starting from a search without hits shows that blanks end it: the state drops its result,
    // whereas the matcher alone would return all the indexes.
    state.setQuery(u"  "_s);
    EXPECT_FALSE(state.matches().has_value());
}

} // namespace
} // namespace merova
