#pragma once
// The rows of a result kept as compact bytes instead of a value object per field, and beyond the
// first chunk kept in an unnamed temporary file instead of memory: a result read whole before its
// first row is used (an import's source, whose rows must all be read before PREVODY is written)
// then holds a bounded part of itself in memory however long it is. Rows are appended once and
// read back in any order; reading them in order costs one file read per block.
#include <QByteArray>
#include <QVariant>
#include <cstdint>
#include <vector>

class SpilledRows {
public:
    SpilledRows() = default;
    ~SpilledRows();
    SpilledRows(const SpilledRows&) = delete;
    SpilledRows& operator=(const SpilledRows&) = delete;

    // Drops every row and the file.
    void clear();

    // Appending one row: its values in column order, then endRow(). Throws DbError when the file
    // cannot be written.
    void addNull(int typeId);
    void addInteger(int64_t value);  // a qlonglong, as the embedded engine gives integers
    void addReal(double value);
    // A text as the engine stored it: UTF-8, decoded when read; bytes that are not UTF-8 are read
    // as U+FFFD and reported as invalid.
    void addUtf8(const char* bytes, int size);
    void addBlob(const char* bytes, int size);
    void addValue(const QVariant& value);  // any value, kept exactly (its type included)
    void endRow();

    int rowCount() const { return int(starts_.size()); }
    // A value of a row; invalidText tells whether it was a text that was not UTF-8. Throws
    // DbError when the file cannot be read.
    QVariant value(int row, int column, bool* invalidText = nullptr) const;

    // Bytes kept in memory (the tail not yet written, the block read, the row index).
    size_t memoryBytes() const;

    // Rows are written to the file once this many bytes wait in memory.
    static constexpr size_t kChunk = 256 * 1024;

private:
    // The encoded row: its bytes and where each column starts in them.
    void load(int row) const;
    void spill();
    void readBlock(uint64_t from, uint64_t size) const;

    QByteArray tail_;                // rows not yet in the file
    uint64_t fileBytes_ = 0;         // bytes in the file; the tail follows them
    uint64_t rowStart_ = 0;          // where the row being added starts
    std::vector<uint64_t> starts_;   // where each row starts (file, then tail)
    int fd_ = -1;

    mutable QByteArray block_;       // bytes read from the file
    mutable uint64_t blockFrom_ = 0;
    mutable int loaded_ = -1;        // the row whose columns are indexed
    mutable const char* row_ = nullptr;
    mutable const char* rowEnd_ = nullptr;
    mutable std::vector<int> columns_;  // column starts within the loaded row
};
