#pragma once

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/app_trash.hpp"
#include "platform/trash/trash.hpp"
#include "uninstaller/uninstall_session.hpp"

namespace velmora::testing {

// A disk with its Trash, an elevated helper, a scheduler and a model, all by hand: the session's
// whole outside world bar the catalogue, whose own moves run over this Trash. A test drives it
// step by step without threads or sleeping.
class FakeUninstallWorld {
  public:
    // --- the disk
    struct Item {
        FileIdentity identity;
        bool isLink = false;
    };
    std::map<std::string, Item> disk;  // what exists, by path
    // Inodes sitting in the user's trash, with the paths they had before.
    std::map<std::uint64_t, std::string> trashedInodes;
    std::uint64_t nextInode = 100;

    // Where the user's trash keeps an item that was at `path`.
    static TrashedFile trashPlace(const std::string& path, FileIdentity identity) {
        const std::string name = path.substr(1);
        return TrashedFile{"/trash/files/" + name, "/trash/info/" + name + ".trashinfo", 0,
                           ExactFileIdentity{identity, 0, 0}};
    }

    void add(const std::string& path, bool isLink = false) {
        disk[path] = Item{FileIdentity{1, nextInode++}, isLink};
    }
    bool exists(const std::string& path) const { return disk.contains(path); }
    // The user (or the helper) drags it to the Trash: its inode lands in the trash folder.
    void trash(const std::string& path) {
        const auto found = disk.find(path);
        if (found != disk.end()) {
            trashedInodes.emplace(found->second.identity.inode, path);
            disk.erase(found);
        }
    }
    // The user moves it elsewhere: same inode, new place outside any trash.
    void moveElsewhere(const std::string& path, const std::string& to) {
        const auto found = disk.find(path);
        if (found != disk.end()) {
            disk[to] = found->second;
            disk.erase(found);
        }
    }
    void remove(const std::string& path) { disk.erase(path); }

    // --- the Trash under the catalogue's own moves: these paths refuse to move
    std::set<std::string> refused;
    int catalogueCalls = 0;

    // Moves items of this disk as the real Trash would: the item leaves its path and its inode
    // lands in the trash, at /trash/files/<its path>. The catalogue decides what it is asked to
    // move, so the tests follow the program's own routing.
    class FakeTrash final : public AppCatalog::TrashMover {
      public:
        explicit FakeTrash(FakeUninstallWorld& world) : world_(world) {}

        TrashResult putApplicationItem(const std::string& url,
                                       const std::optional<FileIdentity>& identity) override {
            if (identity && world_.exists(url) && world_.disk.at(url).identity != *identity) {
                return TrashResult{std::nullopt, 0, TrashFailure::changed};
            }
            return put(url);
        }
        bool isSafeLeftover(const std::string&) override { return true; }
        TrashResult putLeftover(const std::string& standard) override { return put(standard); }
        TrashResult put(const std::string& url) override {
            if (world_.refused.contains(url)) {
                return TrashResult{std::nullopt, EBUSY, TrashFailure::failed};
            }
            if (!world_.exists(url)) {
                return TrashResult{std::nullopt, ENOENT, TrashFailure::missing};
            }
            const FileIdentity identity = world_.disk.at(url).identity;
            world_.trash(url);
            return TrashResult{trashPlace(url, identity)};
        }

      private:
        FakeUninstallWorld& world_;
    };

    // --- the elevated helper: requests wait for the test's answer
    struct Request {
        std::vector<std::string> paths;
        UninstallPorts::ElevatedAnswer answer;
    };
    std::vector<Request> requests;

    // Answers request `index`; `moved` trashes its paths first, as the helper would.
    void answer(std::size_t index, FinderTrash::Result result) {
        if (result.kind == FinderTrash::Result::Kind::moved) {
            for (const std::string& path : requests.at(index).paths) {
                trash(path);
            }
        }
        requests.at(index).answer(result);
    }

    // --- flatpak: requests wait for the test's answer
    struct FlatpakRequest {
        InstalledApp app;
        UninstallPorts::FlatpakAnswer answer;
        std::shared_ptr<CancellationFlag> cancellation;
    };
    std::vector<FlatpakRequest> flatpakRequests;

    // Answers request `index`; `uninstalled` takes the app away first, as flatpak would.
    void answerFlatpak(std::size_t index, FlatpakRemoval::Result result) {
        if (result.kind == FlatpakRemoval::Result::Kind::uninstalled) {
            remove(flatpakRequests.at(index).app.url);
        }
        flatpakRequests.at(index).answer(result);
    }

    // --- the file manager
    std::vector<std::vector<std::string>> revealed;

    // --- the scheduler
    struct Pending {
        std::function<void()> call;
        std::shared_ptr<bool> live;
    };
    std::deque<Pending> scheduled;
    class Handle final : public ScheduledCall {
      public:
        explicit Handle(std::shared_ptr<bool> live) : live_(std::move(live)) {}
        ~Handle() override { *live_ = false; }

      private:
        std::shared_ptr<bool> live_;
    };
    // Runs every call that is due by now (one watcher pass each), as a second passing would.
    void tick() {
        std::deque<Pending> due;
        due.swap(scheduled);
        for (Pending& pending : due) {
            if (*pending.live) {
                pending.call();
            }
        }
    }
    std::size_t liveCalls() const {
        return static_cast<std::size_t>(std::count_if(scheduled.begin(), scheduled.end(),
                                                      [](const Pending& p) { return *p.live; }));
    }

    // --- the erase: waits for the test
    struct EraseRequest {
        std::vector<AppCatalog::TrashedItem> items;
        UninstallPorts::EraseAnswer answer;
    };
    std::vector<EraseRequest> erases;

    // --- the model
    class Model final : public UninstallModelLink {
      public:
        bool alive = true;
        Permissions::Status access = Permissions::Status::missing;
        std::vector<AppCatalog::Outcome> reports;
        int assistantRequests = 0;
        int volumeRefreshes = 0;
        bool isAlive() const override { return alive; }
        void appUninstalled(const InstalledApp&, const AppCatalog::Outcome& outcome) override {
            reports.push_back(outcome);
        }
        void showPermissionAssistant() override { ++assistantRequests; }
        void refreshVolumes() override { ++volumeRefreshes; }
        std::optional<Permissions::Status> diskAccess() const override {
            return alive ? std::optional(access) : std::nullopt;
        }
    };
    std::shared_ptr<Model> model = std::make_shared<Model>();

    UninstallPorts ports() {
        UninstallPorts ports;
        ports.moveToTrash = [this](const InstalledApp& app, bool includeApp,
                                   const std::vector<Leftover>& leftovers) {
            ++catalogueCalls;
            FakeTrash trash(*this);
            return AppCatalog::moveToTrash(trash, app, includeApp, leftovers);
        };
        ports.trashItem = [this](const std::string& path, std::int64_t size,
                                 AppCatalog::Outcome& into) {
            FakeTrash trash(*this);
            return AppCatalog::trashItem(trash, path, size, into);
        };
        ports.elevatedTrash = [this](std::vector<std::string> paths,
                                     UninstallPorts::ElevatedAnswer answer) {
            requests.push_back(Request{std::move(paths), std::move(answer)});
        };
        ports.flatpakUninstall = [this](const InstalledApp& app,
                                        std::shared_ptr<CancellationFlag> cancellation,
                                        UninstallPorts::FlatpakAnswer answer) {
            flatpakRequests.push_back(
                FlatpakRequest{app, std::move(answer), std::move(cancellation)});
        };
        ports.holdForDeletion = [this](const std::string& path) -> std::function<bool()> {
            if (!exists(path)) {
                return [] { return false; };
            }
            // Deleted: its inode is neither on the disk nor in the trash any more.
            return [this, inode = disk.at(path).identity.inode] {
                return !trashedInodes.contains(inode) &&
                       std::none_of(disk.begin(), disk.end(), [&](const auto& entry) {
                           return entry.second.identity.inode == inode;
                       });
            };
        };
        ports.reveal = [this](const std::vector<std::string>& paths) { revealed.push_back(paths); };
        ports.exists = [this](const std::string& path) { return exists(path); };
        ports.isSymbolicLink = [this](const std::string& path) {
            return exists(path) && disk.at(path).isLink;
        };
        ports.identity = [this](const std::string& path) -> std::optional<FileIdentity> {
            if (!exists(path)) {
                return std::nullopt;
            }
            return disk.at(path).identity;
        };
        ports.trashPlace = [this](const FileIdentity& identity,
                                  const std::string&) -> std::optional<TrashedFile> {
            const auto found = trashedInodes.find(identity.inode);
            if (found == trashedInodes.end()) {
                return std::nullopt;
            }
            return trashPlace(found->second, identity);
        };
        ports.schedule = [this](std::chrono::milliseconds, std::function<void()> call) {
            auto live = std::make_shared<bool>(true);
            scheduled.push_back(Pending{std::move(call), live});
            return std::make_unique<Handle>(live);
        };
        ports.erase = [this](std::vector<AppCatalog::TrashedItem> items,
                             UninstallPorts::EraseAnswer answer) {
            erases.push_back(EraseRequest{std::move(items), std::move(answer)});
        };
        return ports;
    }

    std::shared_ptr<UninstallSession> session(const InstalledApp& app,
                                              std::vector<Leftover> leftovers) {
        return UninstallSession::create(app, std::move(leftovers), model, ports());
    }
};

}  // namespace velmora::testing
