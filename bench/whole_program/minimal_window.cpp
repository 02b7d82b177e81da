// The yardstick of the whole-program figures: the least a GTK 3 program does to show a
// picture. One top-level window whose drawing area paints an 800×600 white picture, made
// once, on every draw; nothing else runs. The game's start-up and rest are measured
// against this program on the same machine in the same run.
#include <gtk/gtk.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

gboolean Draw(GtkWidget*, cairo_t* cr, gpointer picture) {
  cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(picture), 0, 0);
  cairo_paint(cr);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(picture);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "minimal-window");
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, kWidth, kHeight);
  g_signal_connect(area, "draw", G_CALLBACK(Draw), picture);
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  cairo_surface_destroy(picture);
  return 0;
}
