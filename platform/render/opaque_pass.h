#pragma once
// The opaque meshes: culled against the view and the fog's reach, batched per mesh and
// program (one instanced draw each), small meshes merged into one draw per program and
// texture, batches drawn nearest first so early depth rejection skips hidden pixels.
// With a shadow map this frame, what reaches into its box is drawn by the shadowed
// programs; the rest by the cheaper ones, which light it as the open sun.
#include <string>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/render_pass.h"

namespace zr {

class OpaquePass : public ScenePass {
 public:
  bool init(std::string* error);
  ~OpaquePass() override;
  std::string_view name() const override { return "opaque"; }
  void prepare(FrameContext& frame) override;
  void draw(FrameContext& frame) override;

 private:
  // Mesh programs: [0] plain, [1] with surface patterns, [2] textured model parts.
  static constexpr int kPrograms = 3;
  // A batch's program: 0..2 as above, 3..5 the same with the shadow map.
  static constexpr int kBatchPrograms = 2 * kPrograms;
  struct SortedInstance {
    float key;       // far side of the bounding sphere from the eye
    uint32_t index;  // into the draw list's instances
  };
  struct Batch {  // one mesh and program
    std::vector<SortedInstance> items;
    float first_key = 0;
  };
  struct MergedBatch {  // small meshes of one program and texture
    int program = 0;
    GLuint texture = 0;
    std::vector<uint32_t> items;  // into the draw list's instances
    float first_key = 0;
    GLint first_vertex = 0;
    GLsizei vertices = 0;
  };

  void cull_into_batches(FrameContext& frame);
  void merge_small(FrameContext& frame);
  void order_batches(const DrawList& list);
  void set_uniforms(const FrameContext& frame);
  void bind_textures(const FrameContext& frame);
  void issue(FrameContext& frame);
  void unbind_textures(const FrameContext& frame);
  GlProgram& program(int batch_program) { return batch_program >= kPrograms ? shadowed_[batch_program % kPrograms] : plain_[batch_program]; }

  GlProgram plain_[kPrograms], shadowed_[kPrograms];
  GLuint coarse_sampler_ = 0;  // one mip level a pixel (without fine filtering)
  std::vector<Batch> batches_;        // mesh id * kBatchPrograms + program
  std::vector<MergedBatch> merged_;   // after the batches in batch_order_'s numbers
  std::vector<uint32_t> batch_order_;
  uint32_t merged_base_ = 0;          // batch_order_ numbers from here on are merged batches
  std::vector<InstanceGpu> instances_;
  std::vector<MeshVertex> merged_vertices_;
  MergedMeshes merged_draw_;
};

}  // namespace zr
