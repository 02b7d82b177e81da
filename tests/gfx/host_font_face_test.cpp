// Font files opened through the game's own file access (platform/files/host_font_face.h),
// as the font lookup and the game's fonts open them: a face in a folder of any name opens
// and draws, and a file FreeType cannot use is refused and let go of at once.
#include "platform/files/host_font_face.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/shift_jis.h"
#include "platform/files/host_paths.h"
#include "platform/platform.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

class HostFontFace : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    font = platform::FindFontFile(ShiftJis("ＭＳ ゴシック"));
    ASSERT_TRUE(font) << "no Japanese gothic installed";
  }
  void TearDown() override {
    if (library) FT_Done_FreeType(library);
  }

  TempDirectory temp;
  FT_Library library = nullptr;
  std::optional<platform::FontFile> font;
};

// On Windows a file still open cannot be removed: the face let go of it when it was done.
TEST_F(HostFontFace, AFontInAFolderOfAnyNameOpensDrawsAndIsLetGoOf) {
  const fs::path folder = temp.Path() / HostFsPath("フォント Äpfel");
  fs::create_directory(folder);
  const fs::path copy = folder / HostFsPath(font->path).filename();
  fs::copy_file(HostFsPath(font->path), copy);

  FT_Face face = nullptr;
  ASSERT_EQ(OpenHostFontFace(library, Utf8Of(copy), font->faceIndex, &face), 0);
  EXPECT_GE(face->num_faces, 1);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 24), 0);
  // Hiragana "a", drawn: its outline is read from the file as the glyph is loaded.
  ASSERT_NE(FT_Get_Char_Index(face, 0x3042), 0u);
  ASSERT_EQ(FT_Load_Char(face, 0x3042, FT_LOAD_RENDER), 0);
  EXPECT_GT(face->glyph->bitmap.rows, 10u);
  EXPECT_GT(face->glyph->bitmap.width, 10u);
  FT_Done_Face(face);
  std::error_code error;
  EXPECT_TRUE(fs::remove(copy, error)) << error.message();
}

TEST_F(HostFontFace, AFileThatIsNoUsableFontIsRefusedAndLetGoOf) {
  std::ifstream original(HostFsPath(font->path), std::ios::binary);
  std::string head(4096, '\0');
  original.read(head.data(), std::streamsize(head.size()));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"text", "not a font at all\n"},
      {"the first 4 KiB of a font", head},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = temp.Path() / HostFsPath("ゲーム.ttf");
    std::ofstream(file, std::ios::binary).write(c.bytes.data(), std::streamsize(c.bytes.size()));
    FT_Face face = nullptr;
    EXPECT_NE(OpenHostFontFace(library, Utf8Of(file), 0, &face), 0);
    EXPECT_EQ(face, nullptr);
    std::error_code error;
    EXPECT_TRUE(fs::remove(file, error)) << error.message();
  }
  FT_Face face = nullptr;
  EXPECT_NE(OpenHostFontFace(library, Utf8Of(temp.Path() / "missing.ttf"), 0, &face), 0);
  EXPECT_EQ(face, nullptr);
}

}  // namespace
