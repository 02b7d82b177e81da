// The process around the window: the toolkit's command-line options, where an installed
// game finds its files, and one running game per player.
#include <filesystem>
#include <system_error>

#include "platform/gtk/gtk_state.h"

#ifndef TOBIMEKU_DATA_FROM_BINARY
#define TOBIMEKU_DATA_FROM_BINARY "../share/tobimeku"
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

// A later start asked for the game: bring its window to the front.
void OnActivate(GApplication*, gpointer) {
  gtk::BackendState& s = gtk::State();
  if (s.window) gtk_window_present(GTK_WINDOW(s.window));
}

}  // namespace

void TakeBackendOptions(int& argc, char**& argv) {
  // Names the program to the desktop (window class) before GTK picks a name from argv.
  g_set_prgname("tobimeku");
  gtk_parse_args(&argc, &argv);
}

std::optional<InstalledFolders> FindInstalledFolders() {
  // The data folder lies at a fixed place relative to the binary, so any prefix and a
  // moved installation work.
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const fs::path artwork =
      (binary.parent_path() / TOBIMEKU_DATA_FROM_BINARY / "res").lexically_normal();
  if (!fs::is_directory(artwork, error)) return std::nullopt;
  gtk::State().installedArtwork = artwork.string();
  // XDG_DATA_HOME, or ~/.local/share when it is unset. The program's folder holds no
  // artwork of its own here: the game is only ever installed.
  return InstalledFolders{
      artwork.string(), (fs::path(g_get_user_data_dir()) / "tobimeku").string(), {}, false};
}

bool HandOverToRunningGame() {
  gtk::EnsureGtk();
  GtkApplication* application = gtk_application_new(gtk::kApplicationId, GApplicationFlags(0));
  g_signal_connect(application, "activate", G_CALLBACK(OnActivate), nullptr);
  GApplication* app = G_APPLICATION(application);
  // Without a session bus there is nobody to ask: the game runs unchecked.
  if (!g_application_register(app, nullptr, nullptr)) {
    g_object_unref(application);
    return false;
  }
  if (g_application_get_is_remote(app)) {
    // Run, a remote application asks the running game to come forward, sends the request
    // off and returns at once; the end of the run also unregisters it from the bus, and
    // GLib warns of an application released still registered.
    g_application_run(app, 0, nullptr);
    g_object_unref(application);
    return true;
  }
  gtk::State().application = application;
  return false;
}

}  // namespace platform
