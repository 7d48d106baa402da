#include "platform/Jpeg.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <optional>

#include <jerror.h>
#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg's default error exit ends the process; ours jumps back to the
// decoder with the message.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int overBudgetAtScan; // the scan that went past the limits, 0 for none
    bool stopped;         // the caller asked the decoding to end
};

extern "C" void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (recoverable damage) are not printed to stderr.
extern "C" void ignoreMessage(j_common_ptr) {}

// The whole file is in memory, so the source hands it over at once; asking
// for more means the data ended before the image did.
extern "C" void initSource(j_decompress_ptr) {}
extern "C" void termSource(j_decompress_ptr) {}

extern "C" boolean fillInputBuffer(j_decompress_ptr cinfo) {
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

extern "C" void skipInputData(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0)
        return;
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer)
        ERREXIT(cinfo, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

// Called before each row of every scan: a new scan adds the blocks of its
// components to the work, which is bounded, as is the number of scans; the
// decoding stops before the scan that would pass either.
struct Budget {
    jpeg_progress_mgr pub;
    ErrorManager* err;
    const std::atomic<bool>* stop; // set by the caller to end the decoding
    int scan;
    qint64 work;
};

extern "C" void checkBudget(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* budget = reinterpret_cast<Budget*>(cinfo->progress);
    if (budget->stop && budget->stop->load(std::memory_order_relaxed)) {
        budget->err->stopped = true;
        std::longjmp(budget->err->jump, 1);
    }
    if (cinfo->input_scan_number == budget->scan)
        return;
    budget->scan = cinfo->input_scan_number;
    for (int i = 0; i < cinfo->comps_in_scan; ++i) {
        const jpeg_component_info* component = cinfo->cur_comp_info[i];
        budget->work += qint64(component->width_in_blocks) * component->height_in_blocks;
    }
    if (budget->scan > kMaxJpegScans || budget->work > kMaxJpegWork) {
        budget->err->overBudgetAtScan = budget->scan;
        std::longjmp(budget->err->jump, 1);
    }
}

// What the decoder may allocate for a file of this many bytes.
long decoderMemory(qsizetype fileSize) {
    return std::clamp(kJpegDecoderMemoryPerByte * long(fileSize), kMaxJpegDecoderMemory,
                      kMaxJpegDecoderMemoryLarge);
}

// How many bytes of entropy-coded data the file holds (what follows each
// scan's header up to the next marker; restart markers and stuffed bytes
// count with it), and whether it ends with its end marker. Segments are
// skipped by their lengths, stray bytes between them as libjpeg skips them.
struct ScanData {
    qint64 bytes = 0;
    bool ended = false;
};

ScanData scanData(QByteArrayView jpeg) {
    ScanData found;
    const auto* const begin = reinterpret_cast<const unsigned char*>(jpeg.data());
    const auto* const end = begin + jpeg.size();
    const auto* p = begin + std::min<qsizetype>(2, jpeg.size()); // past the start marker
    const auto nextFF = [end](const unsigned char* from) {
        const void* hit = std::memchr(from, 0xFF, std::size_t(end - from));
        return hit ? static_cast<const unsigned char*>(hit) : end;
    };
    while (end - (p = nextFF(p)) >= 2) {
        const unsigned char marker = p[1];
        if (marker == 0xFF || marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            p += marker == 0xFF ? 1 : 2; // a fill byte, or a marker without a segment
            continue;
        }
        if (marker == 0xD9) {
            found.ended = true;
            break;
        }
        if (end - p < 4)
            break;
        const unsigned char* next = p + 2 + ((p[2] << 8) | p[3]);
        if (next > end)
            break;
        if (marker == 0xDA) {
            // The scan's data: up to a marker that is not a restart.
            const unsigned char* q = next;
            while (end - (q = nextFF(q)) >= 2 && (q[1] == 0x00 || (q[1] >= 0xD0 && q[1] <= 0xD7)))
                q += 2;
            found.bytes += q - next;
            next = q;
        }
        p = next;
    }
    return found;
}

// Whether the file holds data enough for the picture its header claims. A
// picture kept whole while it is decoded (a progressive one, or one in
// several scans) takes 128 bytes of memory for each 8 x 8 block of each
// component and a pass over them all for each scan; a Huffman code is a bit
// at least, and every block has one in its component's first scan, so such
// a file has a bit of data for each block. (Arithmetic coding may take
// less: such files, which browsers do not show, keep to the budgets alone.)
bool holdsDataFor(j_decompress_ptr cinfo, qint64 dataBytes) {
    if (!jpeg_has_multiple_scans(cinfo) || cinfo->arith_code)
        return true;
    qint64 blocks = 0;
    for (int i = 0; i < cinfo->num_components; ++i)
        blocks += qint64(cinfo->comp_info[i].width_in_blocks) * cinfo->comp_info[i].height_in_blocks;
    return dataBytes * 8 >= blocks;
}

// The smallest of libjpeg's scales M/8 whose output still covers the
// image's size clipped to the box; the picture shown in the box is never
// larger than that.
unsigned int scaleToCover(JDIMENSION width, JDIMENSION height, QSize box) {
    const auto covers = [](JDIMENSION side, unsigned int m, int boxSide) {
        const quint64 scaled = (quint64(side) * m + 7) / 8; // as libjpeg rounds
        return scaled >= std::min<quint64>(side, quint64(std::max(boxSide, 1)));
    };
    unsigned int m = 1;
    while (m < 8 && !(covers(width, m, box.width()) && covers(height, m, box.height())))
        ++m;
    return m;
}

enum class Outcome { Ok, Corrupt, Unfinished, TooLittleData, TooLarge, TooMuchWork, NoMemory, Stopped };

// Every object here is plain data or lives in the caller's frame, so the
// jump back from errorExit skips no destructor. An invalid box decodes the
// whole image. Without an image only the header is read, from data or else
// from file, as far as it goes.
Outcome decodeInto(const QByteArray* data, std::FILE* file, QSize box, QImage* image, ErrorManager* err,
                   JDIMENSION* width, JDIMENSION* height, const std::atomic<bool>* stop) {
    jpeg_decompress_struct cinfo;
    jpeg_source_mgr src;
    Budget budget{};
    cinfo.err = jpeg_std_error(&err->pub);
    err->pub.error_exit = errorExit;
    err->pub.output_message = ignoreMessage;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&cinfo);
        const int code = err->pub.msg_code;
        if (err->stopped)
            return Outcome::Stopped;
        if (err->overBudgetAtScan > kMaxJpegScans)
            return Outcome::Corrupt;
        if (err->overBudgetAtScan > 0)
            return Outcome::TooMuchWork;
        return code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? Outcome::NoMemory
                                                                           : Outcome::Corrupt;
    }
    jpeg_create_decompress(&cinfo);
    // Past this, the arrays that a progressive image needs whole are refused
    // (libjpeg would go to a backing store, which this build does not have).
    cinfo.mem->max_memory_to_use = decoderMemory(data ? data->size() : 0);
    budget.pub.progress_monitor = checkBudget;
    budget.err = err;
    budget.stop = stop;
    cinfo.progress = &budget.pub;
    if (data) {
        src.next_input_byte = reinterpret_cast<const JOCTET*>(data->constData());
        src.bytes_in_buffer = static_cast<size_t>(data->size());
        src.init_source = initSource;
        src.fill_input_buffer = fillInputBuffer;
        src.skip_input_data = skipInputData;
        src.resync_to_restart = jpeg_resync_to_restart;
        src.term_source = termSource;
        cinfo.src = &src;
    } else {
        jpeg_stdio_src(&cinfo, file);
    }

    jpeg_read_header(&cinfo, TRUE);
    *width = cinfo.image_width;
    *height = cinfo.image_height;
    if (qint64(cinfo.image_width) * cinfo.image_height > kMaxJpegPixels) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::TooLarge;
    }
    // Checked before anything is allocated for the picture.
    const ScanData scans = image ? scanData(*data) : ScanData{0, true};
    const Outcome header = !scans.ended                                  ? Outcome::Unfinished
                           : image && !holdsDataFor(&cinfo, scans.bytes) ? Outcome::TooLittleData
                                                                         : Outcome::Ok;
    if (header != Outcome::Ok || !image) {
        jpeg_destroy_decompress(&cinfo);
        return header;
    }
    if (box.isValid()) {
        cinfo.scale_num = scaleToCover(cinfo.image_width, cinfo.image_height, box);
        cinfo.scale_denom = 8;
    }
    QImage::Format format = QImage::Format_RGB888;
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo.out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo.out_color_space = JCS_CMYK;
        format = QImage::Format_RGB32;
        break;
    default:
        cinfo.out_color_space = JCS_RGB;
        break;
    }
    jpeg_start_decompress(&cinfo);
    *image = QImage(int(cinfo.output_width), int(cinfo.output_height), format);
    if (image->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::NoMemory;
    }
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                         JPOOL_IMAGE, cinfo.output_width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow[0] : image->scanLine(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted; the others as it is.
            auto* out = reinterpret_cast<QRgb*>(image->scanLine(y));
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                const JSAMPLE* p = row + 4 * x;
                int c = p[0], m = p[1], ye = p[2], k = p[3];
                if (!cinfo.saw_Adobe_marker) {
                    c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                }
                out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return Outcome::Ok;
}

// image null: the header alone, from data or else from file.
bool decode(const QByteArray* data, std::FILE* file, QSize box, QImage* image, QSize* size, QString* error,
            const std::atomic<bool>* stop = nullptr) {
    ErrorManager err{};
    JDIMENSION width = 0, height = 0;
    QImage decoded;
    const Outcome outcome = decodeInto(data, file, box, image ? &decoded : nullptr, &err, &width, &height, stop);
    if (size)
        *size = QSize(int(width), int(height)); // 16-bit fields of the header
    QString message;
    switch (outcome) {
    case Outcome::Ok:
        if (image)
            *image = decoded;
        return true;
    case Outcome::Corrupt:
        message = QStringLiteral("The JPEG image is damaged or incomplete: %1.")
                      .arg(err.overBudgetAtScan > 0 ? QStringLiteral("more than %1 scans").arg(kMaxJpegScans)
                                                    : QString::fromLocal8Bit(err.message));
        break;
    case Outcome::Unfinished:
        message = QStringLiteral("The JPEG image is damaged or incomplete: the file ends before its end marker.");
        break;
    case Outcome::TooLittleData:
        message = QStringLiteral("The JPEG image is damaged or incomplete: its file holds too little data for "
                                 "%1 x %2 pixels.")
                      .arg(width)
                      .arg(height);
        break;
    case Outcome::Stopped:
        message = QStringLiteral("The JPEG image was not decoded: another was asked for.");
        break;
    case Outcome::TooMuchWork:
        message = QStringLiteral("The JPEG image asks too much work to show: %1 x %2 pixels in %3 scans "
                                 "or more.")
                      .arg(width)
                      .arg(height)
                      .arg(err.overBudgetAtScan);
        break;
    case Outcome::TooLarge:
        message = QStringLiteral("The JPEG image is too large: %1 x %2 pixels (at most %3 million pixels).")
                      .arg(width)
                      .arg(height)
                      .arg(kMaxJpegPixels / 1'000'000);
        break;
    case Outcome::NoMemory:
        message = QStringLiteral("There is not enough memory for the %1 x %2 pixel JPEG image.")
                      .arg(width)
                      .arg(height);
        break;
    }
    if (error)
        *error = message;
    return false;
}

std::optional<QByteArray> readFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

bool decodeJpeg(const QByteArray& data, QImage& image, QString* error) {
    return decode(&data, nullptr, QSize(), &image, nullptr, error);
}

bool loadJpegFile(const QString& path, QImage& image, QString* error) {
    const auto data = readFile(path, error);
    return data && decodeJpeg(*data, image, error);
}

bool readJpegFileSize(const QString& path, QSize& size, QString* error) {
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        if (error)
            *error = QStringLiteral("Cannot open \"%1\": %2").arg(path, qt_error_string(errno));
        return false;
    }
    const bool read = decode(nullptr, file, QSize(), nullptr, &size, error);
    std::fclose(file);
    return read;
}

bool decodeJpegPreview(const QByteArray& data, QSize box, QImage& image, QSize& size, QString* error,
                       const std::atomic<bool>* stop) {
    return decode(&data, nullptr, box, &image, &size, error, stop);
}

} // namespace platform
