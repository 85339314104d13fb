#pragma once

#include "sim/moment_encoder.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

namespace merova::sim {

// The pieces that show their moment, made on first request and kept in memory within a budget of
// bytes: when a new run passes it, the least recently served pieces go first. A piece that an
// encoder run is making is waited for, never made twice. Safe to use from the server's worker
// threads; each run happens outside the lock, so requests for other pieces go on meanwhile.
class MomentStore final {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{128} << 20;

    MomentStore(MomentEncoder encoder, std::size_t budgetBytes = kDefaultBudget);

    // The piece of the picture variant, made now when it is not kept; `loopFile` gives the variant's
    // loop files. None, with the reason in *error, when the encoder fails.
    std::optional<QByteArray> piece(const QString& variant, SegmentPiece piece,
                                    const MomentEncoder::LoopFile& loopFile, QString* error);

    const SegmentLoop& loop() const { return m_encoder.loop(); }
    std::size_t keptBytes() const;
    // Encoder runs so far.
    int runCount() const;

private:
    using Key = std::tuple<QString, std::int64_t, std::int64_t>;
    struct Kept {
        QByteArray bytes;
        std::list<Key>::iterator use;
    };

    // Under the lock: the piece when kept, marked as just served.
    std::optional<QByteArray> takeKept(const Key& key);
    // Under the lock: the pieces of one run from `first`, up to the first one kept or in the making.
    int runLength(const QString& variant, SegmentPiece first) const;
    void keep(const Key& key, QByteArray bytes);

    MomentEncoder m_encoder;
    std::size_t m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_made;
    std::map<Key, Kept> m_kept;
    std::list<Key> m_uses; // the most recently served first
    std::set<Key> m_making;
    std::size_t m_bytes = 0;
    int m_runs = 0;
};

} // namespace merova::sim
