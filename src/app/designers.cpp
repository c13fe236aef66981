#include "app/designers.h"

#include <utility>

#include "base/log.h"
#include "db/users.h"

namespace quenro {

std::shared_ptr<DesignerDb> Designers::database_of(std::string_view name) {
    auto& designer = find(name);
    const std::lock_guard lock(designer.opening_mutex);
    if (designer.database) return designer.database;

    // A request may outlive its account, and what it wrote then would be left for the next account of that name.
    // A folder that isn't made shows as a database that won't open.
    if (user_by_name(core_db_, name)) (void)make_folder(folder_of(name));
    auto database = std::make_shared<DesignerDb>(database_file_of(name), core_file_);
    if (const auto open = database->check_open()) {
        designer.database = database;
    } else {
        log_failure("couldn't open the database of {}: {}", name, open.error().message);
    }
    return database;
}

Result<void> Designers::while_closed(std::string_view name, const std::function<Result<void>()>& work) {
    auto& designer = find(name);
    const std::lock_guard lock(designer.opening_mutex);
    if (const auto database = std::exchange(designer.database, nullptr)) database->close();
    return work();
}

std::unique_lock<std::mutex> Designers::lock(std::string_view name) {
    return std::unique_lock(find(name).owner_mutex);
}

Designers::Designer& Designers::find(std::string_view name) {
    const std::lock_guard lock(mutex_);
    return designers_[std::string(name)];
}

}  // namespace quenro
