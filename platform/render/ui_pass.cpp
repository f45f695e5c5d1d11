/*
 * Gathers the frame's 2D shapes and glyphs in a batch that callers fill, then uploads and draws
 * the whole of it in one indexed call at each flush. init builds the program, loads both fonts,
 * makes the atlas and records the vertex layout, and must succeed before the fonts or the atlas
 * are asked for. flush leaves depth testing and depth writes off and blending on;
 * Renderer::end_frame turns depth writes back on.
 */
#include "platform/render/ui_pass.h"

#include <chrono>
#include <cstddef>
#include <filesystem>

#include "platform/render/shaders.h"
#include "platform/scene/assets.h"

namespace zr {

namespace {
constexpr const char* kFontRegular = "DejaVuSans.ttf";
constexpr const char* kFontBold = "DejaVuSans-Bold.ttf";
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// A font shipped under <root>/fonts/ wins; the system's DejaVu (fonts-dejavu-core) is the
// fallback, so a build without its own fonts still has text.
std::string font_path(const char* file) {
  const auto root = assets_dir();
  std::error_code ec;
  // The overload taking an error code makes an unreadable path count as no file instead of
  // throwing.
  if (!root.empty() && std::filesystem::is_regular_file(root / "fonts" / file, ec))
    return (root / "fonts" / file).string();
  // This path is not checked here; a missing file shows up as a failed Font::load in init.
  return std::string(kSystemFonts) + "/" + file;
}
}  // namespace

bool UiPass::init(std::string* error) {
  if (!build_program(prog_, shaders::kUiVs, shaders::kUiFs, "ui", error)) return false;
  std::string why;
  regular_ = Font::load(font_path(kFontRegular), &why);
  // Bold is tried only once regular has loaded, so the reason passed on belongs to the font that
  // failed.
  if (regular_) bold_ = Font::load(font_path(kFontBold), &why);
  if (!regular_ || !bold_) {
    if (error) *error = why;
    return false;
  }
  atlas_ = std::make_unique<GlyphAtlas>(1024);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // Offsets follow UiVertex by themselves, but the component counts below (2, 2, 4, 4, 4) must be
  // changed by hand along with its field types.
  const GLsizei st = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<const void*>(offsetof(UiVertex, params)));
  glBindVertexArray(0);
  return true;
}

UiPass::~UiPass() {
  glDeleteVertexArrays(1, &vao_);
  GLuint bufs[] = {vbo_, ibo_};
  glDeleteBuffers(2, bufs);
}

void UiPass::flush(int width, int height, FrameStats& stats) {
  if (batch_.empty()) return;
  // The batch is emptied even when switched off, or shapes would pile up and all appear at once
  // when the pass is switched on again.
  if (!enabled()) {
    batch_.clear();
    return;
  }
  const auto t0 = std::chrono::steady_clock::now();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so an opaque target stays opaque: half-transparent over 1
  // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  prog_.use();
  glUniform2f(prog_.uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_->texture());
  glUniform1i(prog_.uniform("u_atlas"), 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Each flush replaces the buffer's whole store, so the batch can be of a different size every
  // time.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices().size() * sizeof(UiVertex)),
               batch_.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.indices().size() * sizeof(uint32_t)),
               batch_.indices().data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.indices().size()), GL_UNSIGNED_INT, nullptr);
  ++stats.draw_calls;
  glBindVertexArray(0);
  // GL copied the data during the upload, so the vectors can be emptied at once.
  batch_.clear();
  // Added up because a frame can flush more than once, as when text fills the atlas. It measures
  // the CPU's time to submit, not the GPU's to draw.
  stats.submit_ui_ms += std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace zr
