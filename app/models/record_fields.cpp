#include "models/record_fields.h"

#include <string>
#include <vector>

namespace merova::records {

namespace {

// A record or list being filled.
struct Frame {
    const ObjectReader* reader; // of the record, or of the list's records
    void* target;               // the record, or the list
    bool list = false;
    // Of a record: the member the coming value is for, -1 when the table does not name its key.
    int member = -1;
    // Of a record: one bit per member whose value was refused. Of a list: 1 once an element was.
    std::uint32_t refused = 0;

    // A key the table does not name takes any value.
    void refuse() {
        if (list)
            refused = 1;
        else if (member >= 0)
            refused |= 1u << member;
    }
};

// Handler of the parser's events. A refused value does not stop the parse: a later occurrence of the
// same key, here or in an enclosing record, may still replace it.
class RecordDecoder {
public:
    RecordDecoder(const ObjectReader& reader, void* record) : m_reader(reader), m_record(record) {}

    // The document was one object and the record took it.
    bool complete() const { return m_complete; }

    bool null() {
        return take([](const Frame&) { return true; });
    }
    bool boolean(bool value) { return scalar(Scalar(value)); }
    bool number_integer(Json::number_integer_t value) { return scalar(Scalar(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return scalar(Scalar(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return scalar(Scalar(value)); }
    bool string(Json::string_t& value) { return scalar(Scalar(std::string_view(value))); }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) {
        if (m_skipping > 0) {
            ++m_skipping;
            return true;
        }
        if (m_frames.empty()) {
            m_frames.push_back({&m_reader, m_record});
            return true;
        }
        const Frame& frame = m_frames.back();
        if (frame.list)
            return enter({frame.reader, frame.reader->append(frame.target)}, false);
        if (frame.member < 0)
            return enter({}, false);
        return enter(frame.reader->start(frame.target, frame.member, false), false);
    }

    bool start_array(std::size_t) {
        if (m_skipping > 0) {
            ++m_skipping;
            return true;
        }
        if (m_frames.empty())
            return false;
        const Frame& frame = m_frames.back();
        if (frame.list || frame.member < 0)
            return enter({}, true);
        return enter(frame.reader->start(frame.target, frame.member, true), true);
    }

    bool key(Json::string_t& name) {
        if (m_skipping > 0)
            return true;
        Frame& frame = m_frames.back();
        frame.member = frame.reader->member(name, frame.member);
        if (frame.member >= 0) {
            frame.reader->clear(frame.target, frame.member);
            frame.refused &= ~(1u << frame.member);
        }
        return true;
    }

    bool end_object() { return end(); }
    bool end_array() { return end(); }

    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

private:
    // A scalar the current member takes or refuses; read is asked only for a member the table names.
    template <class Read> bool take(Read read) {
        if (m_skipping > 0)
            return true;
        // A document that is not an object gives no record, whatever follows.
        if (m_frames.empty())
            return false;
        Frame& frame = m_frames.back();
        if (frame.list || (frame.member >= 0 && !read(frame)))
            frame.refuse();
        return true;
    }

    bool scalar(const Scalar& value) {
        return take(
            [&](const Frame& frame) { return frame.reader->read(frame.target, frame.member, value); });
    }

    // An object or array value starts: it fills nested, or is passed over when there is none.
    bool enter(ObjectReader::Nested nested, bool list) {
        if (nested.reader) {
            m_frames.push_back({nested.reader, nested.target, list});
            return true;
        }
        m_frames.back().refuse();
        m_skipping = 1;
        return true;
    }

    bool end() {
        if (m_skipping > 0) {
            --m_skipping;
            return true;
        }
        const bool refused = m_frames.back().refused != 0;
        m_frames.pop_back();
        if (m_frames.empty())
            m_complete = !refused;
        else if (refused)
            m_frames.back().refuse();
        return true;
    }

    const ObjectReader& m_reader;
    void* m_record;
    std::vector<Frame> m_frames;
    // Depth inside a value being passed over.
    std::size_t m_skipping = 0;
    bool m_complete = false;
};

} // namespace

bool decodeRecord(QByteArrayView bytes, const ObjectReader& reader, void* record) {
    RecordDecoder decoder(reader, record);
    return Json::sax_parse(bytes.begin(), bytes.end(), &decoder) && decoder.complete();
}

} // namespace merova::records
