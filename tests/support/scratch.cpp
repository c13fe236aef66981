/*
 * Makes the folder under the system's temporary directory, or throws through `must`.
 */
#include "support/scratch.h"

#include "support/results.h"

namespace quenro {

TemporaryFolder scratch_folder() {
    return must(TemporaryFolder::make_in(std::filesystem::temp_directory_path()));
}

}  // namespace quenro
