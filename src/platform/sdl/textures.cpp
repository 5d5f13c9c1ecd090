// Images and textures in the SDL2 adapter: PNG files decoded into RGBA surfaces, and the texture
// table, in which a texture's id is its place (index + 1) and an unloaded one leaves a gap.
#include <SDL_image.h>

#include "sdl_internal.hpp"

namespace sdl_adapter {

namespace {

// The image format the decoded pixels are kept in (8-bit RGBA, the library's format 7).
constexpr int kImageFormatRgba = 7;

SDL_Surface* image_surface(const Image& image) {
    return static_cast<SDL_Surface*>(image.data);
}

}  // namespace

SDL_Texture* texture_by_id(unsigned int id) {
    if (id == 0 || id > state.textures.size()) {
        return nullptr;
    }
    return state.textures[id - 1].get();
}

}  // namespace sdl_adapter

using namespace sdl_adapter;

extern "C" {

void DrawTexture(Texture2D texture, int posX, int posY, Color tint) {
    if (!window_open() || texture_by_id(texture.id) == nullptr) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::texture;
    command.texture_id = texture.id;
    command.x = posX;
    command.y = posY;
    command.width = texture.width;
    command.height = texture.height;
    command.rgba = pack(tint);
    record(command);
}

Image LoadImage(const char* fileName) {
    Image image{};
    const std::string name = fileName == nullptr ? std::string() : std::string(fileName);
    if (name.empty()) {
        warning("IMAGE: could not load an image: no file name given");
        return image;
    }
    const SurfacePtr loaded(IMG_Load(name.c_str()));
    if (!loaded) {
        warning("IMAGE: could not load \"" + name + "\": " + IMG_GetError());
        return image;
    }
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0);
    if (pixels == nullptr) {
        warning("IMAGE: could not convert \"" + name + "\": " + sdl_error());
        return image;
    }
    image.data = pixels;  // owned by the Image until UnloadImage
    image.width = pixels->w;
    image.height = pixels->h;
    image.mipmaps = 1;
    image.format = kImageFormatRgba;
    return image;
}

Texture2D LoadTextureFromImage(Image image) {
    Texture2D texture{};
    SDL_Surface* pixels = image_surface(image);
    if (!window_open() || pixels == nullptr) {
        return texture;
    }
    TexturePtr made(SDL_CreateTextureFromSurface(state.renderer.get(), pixels));
    if (!made) {
        warning("TEXTURE: could not create a texture: " + sdl_error());
        return texture;
    }
    SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
    state.textures.push_back(std::move(made));
    state.must_redraw = true;
    texture.id = static_cast<unsigned int>(state.textures.size());
    texture.width = pixels->w;
    texture.height = pixels->h;
    texture.mipmaps = 1;
    texture.format = kImageFormatRgba;
    return texture;
}

void UnloadImage(Image image) {
    SDL_FreeSurface(image_surface(image));
}

void UnloadTexture(Texture2D texture) {
    if (texture_by_id(texture.id) != nullptr) {
        state.textures[texture.id - 1].reset();
        state.must_redraw = true;
    }
}

}  // extern "C"
