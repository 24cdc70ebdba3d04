/*
 * Maps a driver name and two shader sources to one file, by a hash of all three, and moves a
 * program's binary between that file and GL. The constructor already queries GL, so a context must
 * be current by then. On a miss, the caller calls MarkRetrievable, links from source, then calls
 * Store; the hint counts only for a link that follows it. When the cache is off, Load returns
 * false and the other two do nothing.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/Hasher.h"
#include "platform/log.h"
#include "platform/system.h"

namespace gorge::render {

namespace {
// A file: the magic, the driver's format, the binary's size and hash, then the binary.
constexpr char kMagic[8] = {'G', 'L', 'P', 'R', 'O', 'G', '0', '1'};
// Copied to and from disk as raw bytes, so the field order and sizes are the file layout: 8 + 4 +
// 4 + 8 = 24 bytes without padding. Changing them makes older files unreadable.
struct Header {
    char magic[8];
    uint32_t format;
    uint32_t size;
    uint64_t hash;
};
constexpr size_t kMaxBinaryBytes = 16u << 20;

uint64_t hashOf(const std::string& bytes) {
    Hasher h;
    h.add(bytes);
    return h.value();
}
}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::string folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    enabled_ = formats > 0 && !folder_.empty();
}

std::string ProgramBinaryCache::pathFor(const std::string& vertex, const std::string& fragment) const {
    Hasher h;
    h.add(driver_);
    h.add(vertex);
    h.add(fragment);
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.glprog", static_cast<unsigned long long>(h.value()));
    return folder_ + "/" + name;
}

void ProgramBinaryCache::MarkRetrievable(GLuint program) const {
    if (enabled_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

bool ProgramBinaryCache::Load(GLuint program, const std::string& vertex, const std::string& fragment) {
    if (!enabled_) return false;
    const std::string path = pathFor(vertex, fragment);
    auto file = System::ReadFile(path, sizeof(Header) + kMaxBinaryBytes);
    if (!file) return false;
    Header header{};
    // A file shorter than the header is refused before anything is copied out of it.
    bool whole = file->size() >= sizeof header;
    if (whole) std::memcpy(&header, file->data(), sizeof header);
    std::string binary = whole ? file->substr(sizeof header) : std::string();
    // The size is compared before the hash: a 1000-byte binary makes a 1024-byte file, and one cut
    // to 600 leaves 576 bytes, which is refused without hashing.
    bool ok = whole && std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.size == binary.size() &&
              header.hash == hashOf(binary);
    if (ok) {
        // This stands in for compiling and linking. The driver may still refuse intact bytes,
        // which only the link status tells.
        glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        ok = linked == GL_TRUE;
    }
    if (!ok) {
        // Damaged, or from a driver that changed under the same name: compiled again and rewritten.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return ok;
}

void ProgramBinaryCache::Store(GLuint program, const std::string& vertex, const std::string& fragment) {
    if (!enabled_) return;
    GLint size = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &size);
    if (size <= 0 || static_cast<size_t>(size) > kMaxBinaryBytes) return;
    std::string binary(static_cast<size_t>(size), '\0');
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    GLenum format = 0;
    // `size` goes in as the room available and comes back as the bytes written, so the buffer is
    // cut to it before hashing.
    glGetProgramBinary(program, size, &size, &format, binary.data());
    if (size <= 0) return;
    binary.resize(static_cast<size_t>(size));
    header.format = format;
    header.size = static_cast<uint32_t>(binary.size());
    header.hash = hashOf(binary);
    // Written whole under a name of this process's and renamed, without waiting for the disk: a
    // file cut short by a crash fails its hash and is compiled again.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string path = pathFor(vertex, fragment), part = path + "." + std::to_string(getpid()) + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    out.close();
    // The stream is tested after close, since the last buffered bytes may fail to be written only
    // then.
    if (out) std::filesystem::rename(part, path, ec);
    if (!out || ec) {
        std::filesystem::remove(part, ec);
        Log::Warn("Render", "cannot keep a compiled shader in '" + folder_ + "'");
    }
}

}  // namespace gorge::render
