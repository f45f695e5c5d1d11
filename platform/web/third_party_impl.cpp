// The implementations of the header-only libraries, which the native build takes from
// Debian's shared libraries: stb's font and image code and the glTF reader.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
