#include "engine/tree/scan_progress.hpp"

#include "platform/saturating_math.hpp"

namespace velmora {
namespace {

// The tail of a long path from a component boundary, so a folder nested beyond any screen's
// width costs a bounded copy per listing instead of one that grows with its depth.
std::string_view shownTail(std::string_view path, std::size_t maxBytes) {
    if (path.size() <= maxBytes) {
        return path;
    }
    std::string_view tail = path.substr(path.size() - maxBytes);
    const auto slash = tail.find('/');
    return slash == std::string_view::npos ? tail : tail.substr(slash);
}

}  // namespace

ScanProgress::State ScanProgress::state() const {
    State copy;
    {
        std::lock_guard guard(lock_);
        copy = state_;
    }
    copy.cancelled = cancellation_.isCancelled();
    return copy;
}

void ScanProgress::cancel() {
    cancellation_.cancel();
}

bool ScanProgress::isCancelled() const {
    return cancellation_.isCancelled();
}

void ScanProgress::addListedFolder(std::int64_t files, std::int64_t bytes, std::string_view path,
                                   std::int64_t vanished) {
    static constexpr std::string_view ellipsis = "\u2026";
    const std::string_view shown = shownTail(path, maxCurrentBytes - ellipsis.size());
    const bool shortened = shown.size() != path.size();
    std::lock_guard guard(lock_);
    state_.files += files;
    state_.folders += 1;
    state_.vanished += vanished;
    state_.bytes = saturatingAdd(state_.bytes, bytes);
    if (shortened) {
        state_.current.assign(ellipsis);
        state_.current.append(shown);
    } else {
        state_.current.assign(shown);
    }
}

void ScanProgress::addDeniedFolder(bool ownFolder) {
    std::lock_guard guard(lock_);
    state_.denied += 1;
    state_.deniedOwn += ownFolder ? 1 : 0;
}

bool ScanProgress::insertHardLink(LinkID link) {
    // The shard comes from the top bits of the hash multiplied through, which every bit of the
    // inode reaches; the set inside uses the hash's low bits.
    const std::uint64_t spread = FileIdentityHash{}(link)*0x9e3779b97f4a7c15ULL;
    LinkShard& shard = hardLinks_[static_cast<std::size_t>(spread >> 60) % linkShardCount];
    std::lock_guard guard(shard.lock);
    return shard.links.insert(link).second;
}

}  // namespace velmora
