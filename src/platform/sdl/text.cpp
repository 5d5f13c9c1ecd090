// Text in the SDL2 adapter: the monospace font fontconfig finds, opened at the point size that
// fits each DrawText font size, and the cache of rendered lines of text, each kept as a texture
// while frames keep drawing it.
#include <fontconfig/fontconfig.h>

#include <string_view>

#include "sdl_internal.hpp"

namespace sdl_adapter {

namespace {

// Rendered text unused for this many frames is dropped from the cache.
constexpr std::uint64_t kTextCacheFrames = 120;
constexpr std::string_view kExpectedFontFamily = "DejaVu Sans Mono";

// The file and family of fontconfig's best match for "monospace"; empty when there is none.
struct FontMatch {
    std::string file;
    std::string family;
};

FontMatch match_monospace_font() {
    FontMatch found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return found;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                found.file = reinterpret_cast<const char*>(file);
            }
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
                found.family = reinterpret_cast<const char*>(family);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

}  // namespace

void choose_font() {
    const FontMatch match = match_monospace_font();
    state.font_path = match.file;
    if (match.file.empty()) {
        warning("FONT: fontconfig found no monospace font; text will not be drawn");
        return;
    }
    info("FONT: " + match.family + " (" + match.file + ")");
    if (match.family != kExpectedFontFamily) {
        warning("FONT: expected " + std::string(kExpectedFontFamily) +
                " (package fonts-dejavu-core); line widths may differ");
    }
}

// A freed texture's address may come back for other text, so a frame that looks the same
// after a sweep is drawn all the same.
void forget_unused_texts() {
    if (state.frame % kTextCacheFrames != 0) {
        return;
    }
    const std::size_t removed = std::erase_if(state.texts, [](const auto& entry) {
        return state.frame - entry.second.last_frame > kTextCacheFrames;
    });
    if (removed > 0) {
        state.must_redraw = true;
    }
}

namespace {

// The largest point size whose line height fits the DrawText font size.
FontPtr open_font_for_size(int size) {
    FontPtr font(TTF_OpenFont(state.font_path.c_str(), size));
    if (!font) {
        warning("FONT: could not open " + state.font_path + ": " + TTF_GetError());
        return font;
    }
    for (int point = size; point > 1 && TTF_FontLineSkip(font.get()) > size; --point) {
        TTF_SetFontSize(font.get(), point - 1);
    }
    return font;
}

TTF_Font* font_for_size(int size) {
    if (size <= 0 || state.font_path.empty()) {
        return nullptr;
    }
    auto found = state.fonts.find(size);
    if (found == state.fonts.end()) {
        found = state.fonts.emplace(size, open_font_for_size(size)).first;
    }
    return found->second.get();
}

// Text is rendered in its colour, and only its alpha is applied as a mod when drawn: tinting a
// white texture with a colour mod takes SDL's slow blit path, about three times the cost.
std::string text_key(const char* text, int size, Color color) {
    std::string key = std::to_string(size);
    for (const unsigned char channel : {color.r, color.g, color.b}) {
        key += ',';
        key += std::to_string(channel);
    }
    key += ':';
    key += text;
    return key;
}

const RenderedText* render_text(const char* text, int size, Color color, TTF_Font* font) {
    std::string key = text_key(text, size, color);
    auto found = state.texts.find(key);
    if (found == state.texts.end()) {
        const SDL_Color ink{color.r, color.g, color.b, 255};
        const SurfacePtr surface(TTF_RenderUTF8_Blended(font, text, ink));
        if (!surface) {
            return nullptr;
        }
        RenderedText rendered;
        rendered.texture.reset(SDL_CreateTextureFromSurface(state.renderer.get(), surface.get()));
        if (!rendered.texture) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(rendered.texture.get(), SDL_BLENDMODE_BLEND);
        rendered.width = surface->w;
        rendered.height = surface->h;
        found = state.texts.emplace(std::move(key), std::move(rendered)).first;
    }
    found->second.last_frame = state.frame;
    return &found->second;
}

// A line of text at (x, y) that cannot reach the render area: drawing it would change no pixel.
// The margin covers glyphs that reach below the font's height.
bool outside_render_area(int x, int y, int line_height) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(state.renderer.get(), &width, &height);
    return x >= width || y >= height || y <= -2 * (line_height + 1);
}

}  // namespace

}  // namespace sdl_adapter

using namespace sdl_adapter;

extern "C" {

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    if (!window_open() || text == nullptr || text[0] == '\0') {
        return;
    }
    TTF_Font* font = font_for_size(fontSize);
    if (font == nullptr || outside_render_area(posX, posY, TTF_FontHeight(font))) {
        return;
    }
    const RenderedText* rendered = render_text(text, fontSize, color, font);
    if (rendered != nullptr) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::text;
        command.text = rendered->texture.get();
        command.x = posX;
        command.y = posY;
        command.width = rendered->width;
        command.height = rendered->height;
        command.rgba = pack(Color{255, 255, 255, color.a});
        record(command);
    }
}

int MeasureText(const char* text, int fontSize) {
    if (!window_open() || text == nullptr || text[0] == '\0') {
        return 0;
    }
    TTF_Font* font = font_for_size(fontSize);
    int width = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text, &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

}  // extern "C"
