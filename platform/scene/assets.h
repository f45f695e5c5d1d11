#pragma once
// Where content files live. One asset root serves every kind of asset (scenes, models,
// animators, sounds, fonts) and is looked for in this order:
//   1. the folder given with --assets DIR,
//   2. $ZORVO_ASSETS,
//   3. an assets/ folder beside the executable (a build tree links one there),
//   4. the installed data folder, <prefix>/share/zorvo/assets, found from the executable's
//      folder as ../share/zorvo/assets so a moved install still finds its data.
// A folder named by the player (1, 2) must exist; the search does not fall through past a
// wrong one. The folders found by location (3, 4) count only when they hold scenes/.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

struct AssetRootPlaces {
  std::filesystem::path flag;     // --assets DIR; empty when not given
  std::filesystem::path env;      // $ZORVO_ASSETS; empty when unset
  std::filesystem::path exe_dir;  // the running executable's folder; empty when unknown
};

struct AssetRoot {
  std::filesystem::path dir;  // empty when none was found
  std::string found_by;       // "--assets", "$ZORVO_ASSETS", "beside the executable", "installed data folder"
  std::string error;          // when none was found: every place looked at and why it was refused
};

// The search itself over the given places.
AssetRoot find_asset_root(const AssetRootPlaces& places);

// The process's asset root: searched for once, on first use, from the --assets folder (see
// set_assets_dir), the environment and the executable's location; the choice (or the
// failure) is logged in one line.
AssetRoot asset_root();
// asset_root().dir: empty when there is none.
std::filesystem::path assets_dir();
// The --assets folder (tests point it at fixture folders). The next use searches again; an
// empty path forgets the flag.
void set_assets_dir(std::filesystem::path dir);

// A path below the asset root for a relative name; nullopt when the name would leave the
// folder (absolute paths, "..", a symbolic link that leads out) so content can never read
// outside it, or when there is no root.
std::optional<std::filesystem::path> asset_path(std::string_view relative);
// Where path really is (links followed) when that is inside root's real location; nullopt
// when a symbolic link anywhere on the way leads out of it. A missing file is judged by
// its folders that exist.
std::optional<std::filesystem::path> real_path_inside(const std::filesystem::path& root,
                                                      const std::filesystem::path& path);
// Reads a whole text file (see read_content_file: a regular file within the size cap);
// nullopt, and the reason in *error, when it cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace zr
