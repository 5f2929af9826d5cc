#include "db/SpilledRows.h"

#include "db/DbError.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How a value is kept: a tag byte, then its bytes.
enum Tag : char {
    kNull = 0,      // the type's number follows (a null of that type)
    kInteger = 1,   // qlonglong, zigzag varint
    kReal = 2,      // double, 8 bytes
    kUtf8 = 3,      // length, bytes as the engine stored them
    kBlob = 4,      // length, bytes
    kStream = 5,    // length, the value as QDataStream writes it (any other type)
    kUtf16 = 6,     // length in code units, the text's UTF-16 (a QString of the ODBC driver)
    kInt = 7,       // int, zigzag varint
};

constexpr uint64_t kReadBlock = 64 * 1024;

void putVarint(QByteArray& out, uint64_t v) {
    while (v >= 0x80) {
        out.append(char(v | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

uint64_t getVarint(const char*& p) {
    uint64_t v = 0;
    int shift = 0;
    for (;;) {
        const uint8_t b = uint8_t(*p++);
        v |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
        shift += 7;
    }
}

uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// The folder TMPDIR names, as named (Qt gives an empty path for one that does not exist), else
// the system's.
QString tempFolder() {
    const QString named = qEnvironmentVariable("TMPDIR");
    return named.isEmpty() ? QDir::tempPath() : named;
}

// A file of the temporary folder that has no name: it goes when it is closed, or with the process.
int unnamedFile() {
    const QByteArray dir = QFile::encodeName(tempFolder());
#ifdef O_TMPFILE
    const int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    QByteArray pattern = dir + "/dm-rows-XXXXXX";
    const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(pattern.constData());
    return named;
}

// What failed and what to do.
[[noreturn]] void fileFailed(const char* what) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    throw DbError(QStringLiteral("Dočasný súbor s riadkami výsledku sa v priečinku %1 nepodarilo %2: %3. Uvoľnite "
                                 "v ňom miesto alebo nastavte premennú TMPDIR na priečinok, do ktorého sa dá "
                                 "zapisovať.")
                      .arg(QDir::toNativeSeparators(tempFolder()), QString::fromLatin1(what), reason));
}

}  // namespace

SpilledRows::~SpilledRows() { clear(); }

void SpilledRows::clear() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    fileBytes_ = 0;
    rowStart_ = 0;
    // A large buffer is given back; a small one is kept for the next result.
    if (tail_.capacity() > qsizetype(kChunk) * 2) tail_ = QByteArray();
    tail_.clear();
    std::vector<uint64_t>().swap(starts_);
    block_ = QByteArray();
    blockFrom_ = 0;
    loaded_ = -1;
    row_ = rowEnd_ = nullptr;
}

void SpilledRows::addNull(int typeId) {
    tail_.append(kNull);
    putVarint(tail_, uint64_t(typeId));
}

void SpilledRows::addInteger(int64_t value) {
    tail_.append(kInteger);
    putVarint(tail_, zigzag(value));
}

void SpilledRows::addReal(double value) {
    tail_.append(kReal);
    tail_.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void SpilledRows::addUtf8(const char* bytes, int size) {
    tail_.append(kUtf8);
    putVarint(tail_, uint64_t(size));
    tail_.append(bytes, size);
}

void SpilledRows::addBlob(const char* bytes, int size) {
    tail_.append(kBlob);
    putVarint(tail_, uint64_t(size));
    tail_.append(bytes, size);
}

void SpilledRows::addValue(const QVariant& v) {
    if (v.isNull()) return addNull(v.typeId());
    switch (v.typeId()) {
        case QMetaType::LongLong: return addInteger(v.toLongLong());
        case QMetaType::Int:
            tail_.append(kInt);
            putVarint(tail_, zigzag(v.toInt()));
            return;
        case QMetaType::Double: return addReal(v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return addBlob(b.constData(), int(b.size()));
        }
        case QMetaType::QString: {
            const QString s = v.toString();
            if (s.isNull()) break;  // kept by the stream, which tells a null text from an empty one
            tail_.append(kUtf16);
            putVarint(tail_, uint64_t(s.size()));
            tail_.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
            return;
        }
        default: break;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << v;
    tail_.append(kStream);
    putVarint(tail_, uint64_t(bytes.size()));
    tail_.append(bytes);
}

void SpilledRows::endRow() {
    // The row just added starts where the previous one ended.
    const uint64_t end = fileBytes_ + uint64_t(tail_.size());
    starts_.push_back(rowStart_);
    rowStart_ = end;
    loaded_ = -1;  // the tail may have moved
    if (size_t(tail_.size()) >= kChunk) spill();
}

void SpilledRows::spill() {
    if (fd_ < 0 && (fd_ = unnamedFile()) < 0) fileFailed("vytvoriť");
    const char* p = tail_.constData();
    qsizetype left = tail_.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd_, p, size_t(left), off_t(fileBytes_));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fileFailed("zapísať");
        p += n;
        left -= n;
        fileBytes_ += uint64_t(n);
    }
    tail_.clear();
    loaded_ = -1;  // a row indexed in the tail has moved
}

void SpilledRows::readBlock(uint64_t from, uint64_t size) const {
    block_.resize(qsizetype(size));
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, block_.data() + done, size_t(size - done), off_t(from + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fileFailed("prečítať");
        done += uint64_t(n);
    }
    blockFrom_ = from;
}

void SpilledRows::load(int row) const {
    if (loaded_ == row) return;
    const uint64_t start = starts_[size_t(row)];
    const uint64_t end = size_t(row) + 1 < starts_.size() ? starts_[size_t(row) + 1] : rowStart_;
    if (start >= fileBytes_) {
        row_ = tail_.constData() + (start - fileBytes_);
    } else {
        // Rows are written whole: one in the file ends there. The block read holds it, or the
        // block that starts with it is read.
        if (start < blockFrom_ || end > blockFrom_ + uint64_t(block_.size()))
            readBlock(start, std::min(std::max(end - start, kReadBlock), fileBytes_ - start));
        row_ = block_.constData() + (start - blockFrom_);
    }
    rowEnd_ = row_ + (end - start);
    columns_.clear();
    for (const char* p = row_; p < rowEnd_;) {
        columns_.push_back(int(p - row_));
        switch (*p++) {
            case kNull:
            case kInteger:
            case kInt: getVarint(p); break;
            case kReal: p += sizeof(double); break;
            case kUtf16: p += 2 * getVarint(p); break;
            default: p += getVarint(p); break;
        }
    }
    loaded_ = row;
}

QVariant SpilledRows::value(int row, int column, bool* invalidText) const {
    if (invalidText) *invalidText = false;
    load(row);
    if (column < 0 || size_t(column) >= columns_.size()) return {};
    const char* p = row_ + columns_[size_t(column)];
    switch (*p++) {
        case kNull: {
            const int type = int(getVarint(p));
            return type ? QVariant(QMetaType(type)) : QVariant();
        }
        case kInteger: return QVariant(qlonglong(unzigzag(getVarint(p))));
        case kInt: return QVariant(int(unzigzag(getVarint(p))));
        case kReal: {
            double d;
            std::memcpy(&d, p, sizeof d);
            return QVariant(d);
        }
        case kUtf8: {
            const qsizetype n = qsizetype(getVarint(p));
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8(QByteArrayView(p, n));
            if (invalidText) *invalidText = utf8.hasError();
            return QVariant(std::move(text));
        }
        case kBlob: {
            const qsizetype n = qsizetype(getVarint(p));
            return QVariant(QByteArray(p, n));
        }
        case kUtf16: {
            const qsizetype n = qsizetype(getVarint(p));
            QString s(n, Qt::Uninitialized);
            std::memcpy(s.data(), p, size_t(n) * 2);
            return QVariant(std::move(s));
        }
        default: {
            const qsizetype n = qsizetype(getVarint(p));
            QDataStream in(QByteArray::fromRawData(p, n));
            in.setVersion(QDataStream::Qt_6_0);
            QVariant v;
            in >> v;
            return v;
        }
    }
}

size_t SpilledRows::memoryBytes() const {
    return size_t(tail_.capacity()) + size_t(block_.capacity()) + starts_.capacity() * sizeof(uint64_t);
}
