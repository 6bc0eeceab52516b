// aq-svgpreview: rasterises the game's SVG pictures exactly as the game does
// (SDL_image's nanosvg) and composes mock screens from them, so the art can be
// judged as a player sees it without running the game.
//
//   aq-svgpreview render IN.svg OUT.png WIDTH [HEIGHT]
//   aq-svgpreview icon   IN.svg OUT.png SIZE RRGGBB [FRACTION]
//   aq-svgpreview sheet  SVGDIR OUT.png
//   aq-svgpreview game|panel|home|select  SVGDIR OUT.png [SCALE]
//
// SCALE multiplies the 720 x 1280 base canvas (2 gives 1440 x 2560). An icon
// is a SIZE x SIZE square of the colour RRGGBB with the picture centred in
// it, its longer side FRACTION of the square's (default 0.8).
#include <SDL.h>
#include <SDL_image.h>
#ifdef AQ_PREVIEW_TEXT
#include <SDL_ttf.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Rasterises SVG files and writes the result as PNG, using SDL surfaces and a software renderer.
// The render and icon modes work on plain surfaces, while the sheet and the mock screens draw
// through a Canvas, which rasterises a picture at the pixel size it is needed in and caches the
// texture. Later draws cover earlier ones, so each screen begins with its background and the save
// comes last. A failed load, draw or save is thrown as this type with a ready message, which main
// prints before it returns 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The caller owns the returned surface and must free it. Passing 0 for both sizes gives the
// picture's natural size, and 0 for just one derives it from the other.
SDL_Surface* LoadSvg(const std::string& path, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) throw Failure(path + ": cannot open (" + SDL_GetError() + ")");
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  // The sized loader does not close the stream itself. Closing it before the null test covers both
  // outcomes.
  SDL_RWclose(rw);
  if (s == nullptr) throw Failure(path + ": not a readable SVG (" + IMG_GetError() + ")");
  return s;
}

void SavePng(SDL_Surface* s, const std::string& out) {
  if (IMG_SavePNG(s, out.c_str()) != 0) throw Failure(out + ": cannot write PNG (" + IMG_GetError() + ")");
}

// White is the default because a tint multiplies the picture's colours, so 255 in each channel
// leaves them unchanged.
struct Rgb {
  Uint8 r = 255, g = 255, b = 255;
};

// The casts keep the low eight bits: 0xFF8A5C shifted by 8 is 0xFF8A, which is cut to 0x8A, giving
// 255, 138, 92.
Rgb Hex(unsigned v) { return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v)}; }

// A software-rendered canvas in base units (720 x 1280), drawn at SCALE.
class Canvas {
 public:
  Canvas(std::string dir, float scale, int w = 720, int h = 1280) : m_dir(std::move(dir)), m_scale(scale) {
    // Rounded rather than cut, so 720 x 1280 at scale 1.5 becomes 1080 x 1920.
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, int(std::lround(float(w) * scale)), int(std::lround(float(h) * scale)), 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    if (m_surface == nullptr) throw Failure(std::string("cannot make canvas: ") + SDL_GetError());
    // This renderer draws straight into m_surface, which is why Save can write the surface without
    // reading pixels back.
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (m_renderer == nullptr) throw Failure(std::string("cannot make renderer: ") + SDL_GetError());
    // Applies to fills, where it lets the alpha passed to Fill mix with what is underneath.
    // Textures have their own mode, set in Texture.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, 255, 0, 255, 255);  // loud: shows any hole in the background
    SDL_RenderClear(m_renderer);
#ifdef AQ_PREVIEW_TEXT
    // If this fails, m_text stays false and the screens are drawn without text instead of being
    // given up.
    if (TTF_Init() == 0) m_text = true;
#endif
  }
  ~Canvas() {
    // Order matters from here: textures go before the renderer that made them, fonts before
    // TTF_Quit, and the renderer before the surface it draws into.
    for (auto& [key, tex] : m_cache) SDL_DestroyTexture(tex);
#ifdef AQ_PREVIEW_TEXT
    for (auto& [size, font] : m_fonts) TTF_CloseFont(font);
    if (m_text) TTF_Quit();
#endif
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
  }
  // A copy would hold the same raw pointers and release them a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Draws picture NAME (without .svg) in the box (x, y, w, h), turned by
  // angle degrees counter-clockwise like the game's z rotation.
  void Draw(const std::string& name, float x, float y, float w, float h, float angle = 0, Rgb tint = {},
            Uint8 alpha = 255) {
    // Rasterised at the size it will have on the canvas, so a scale of 2 gives finer detail
    // instead of an enlarged picture.
    SDL_Texture* tex = Texture(name, int(std::lround(w * m_scale)), int(std::lround(h * m_scale)));
    // Tint and alpha stay on the cached texture, so they are set for each draw; otherwise a button
    // would keep the colour of the one drawn before it.
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_FRect dst{x * m_scale, y * m_scale, w * m_scale, h * m_scale};
    // SDL turns clockwise for positive angles, hence the minus. The null centre makes it turn
    // about the middle of the box.
    if (SDL_RenderCopyExF(m_renderer, tex, nullptr, &dst, -angle, nullptr, SDL_FLIP_NONE) != 0)
      throw Failure(name + ": cannot draw (" + SDL_GetError() + ")");
  }
  // Draws the left fraction of a picture, as a clipped fill bar is drawn.
  void DrawPart(const std::string& name, float x, float y, float w, float h, float fraction) {
    SDL_Texture* tex = Texture(name, int(std::lround(w * m_scale)), int(std::lround(h * m_scale)));
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // Source and target are cut by the same fraction, so the visible part is clipped and not
    // squeezed. A texture 560 wide at 0.62 shows its first 347 columns.
    SDL_Rect src{0, 0, int(float(tw) * fraction), th};
    SDL_FRect dst{x * m_scale, y * m_scale, w * fraction * m_scale, h * m_scale};
    SDL_RenderCopyF(m_renderer, tex, &src, &dst);
  }
  void Fill(float x, float y, float w, float h, Rgb c, Uint8 a) {
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, a);
    SDL_FRect r{x * m_scale, y * m_scale, w * m_scale, h * m_scale};
    SDL_RenderFillRectF(m_renderer, &r);
  }
  // Text as the engine draws it (DejaVu Sans Bold); align -1 left, 0 centre, 1 right.
  void Text(const std::string& s, float x, float y, float size, Rgb c, int align = -1, Uint8 alpha = 255) {
#ifdef AQ_PREVIEW_TEXT
    if (!m_text) return;
    int px = int(std::lround(size * m_scale));
    // A reference into the map, so the font opened on the next line is kept for later calls of the
    // same pixel size. A failed open leaves null there, and the text is skipped.
    TTF_Font*& font = m_fonts[px];
    if (font == nullptr) font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", px);
    if (font == nullptr) return;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (surf == nullptr) return;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, surf);
    SDL_SetTextureAlphaMod(tex, alpha);
    float w = float(surf->w), h = float(surf->h);
    // The text surface is already in output pixels, so only x is scaled. With x * m_scale at 360
    // and a width of 200, the left edge is 260 for centre and 160 for right alignment; y is the
    // middle of the line in each case.
    float left = x * m_scale - (align == 0 ? w / 2 : align > 0 ? w : 0);
    SDL_FRect dst{left, y * m_scale - h / 2, w, h};
    SDL_RenderCopyF(m_renderer, tex, nullptr, &dst);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(surf);
#else
    (void)s, (void)x, (void)y, (void)size, (void)c, (void)align, (void)alpha;
#endif
  }
  void Save(const std::string& out) { SavePng(m_surface, out); }

 private:
  // The canvas keeps ownership of the texture, so callers must not destroy it. The size is part of
  // the key, as in "star@150x150", because each size is rasterised on its own.
  SDL_Texture* Texture(const std::string& name, int w, int h) {
    std::string key = name + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto it = m_cache.find(key);
    if (it != m_cache.end()) return it->second;
    SDL_Surface* s = LoadSvg(m_dir + "/" + name + ".svg", w, h);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, s);
    SDL_FreeSurface(s);
    if (tex == nullptr) throw Failure(name + ": cannot make texture (" + SDL_GetError() + ")");
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Smooths turned pictures and those that land between whole pixels.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    m_cache[key] = tex;
    return tex;
  }

  std::string m_dir;
  float m_scale;
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::map<std::string, SDL_Texture*> m_cache;
  bool m_text = false;
#ifdef AQ_PREVIEW_TEXT
  std::map<int, TTF_Font*> m_fonts;
#endif
};

// Screen layout of the game scene, in canvas px.
constexpr float kCell = 120, kBoardTop = 160;
// The board's 8 rows of 120 px run from 160 to 1120, leaving a band of 160 px above for the source
// and one below for the drain.
constexpr int kSourceCol = 2, kDrainCol = 3;

// The angle is in degrees, counter-clockwise as in Draw. Water adds a second picture over the tile
// with the same box and angle.
struct MockTile {
  int kind;  // 0 straight, 1 bend, -1 empty
  int angle;
  bool water;
};

// A hand-made board: a water path from the source (column 2) that has run
// through eight tiles and stops at (2,4), plus scrambled tiles around it.
std::vector<std::vector<MockTile>> MockBoard() {
  // Indexed row first, with row 0 at the bottom of the screen; DrawGame flips it.
  std::vector<std::vector<MockTile>> g(8, std::vector<MockTile>(6));
  // A fixed seed makes the same board on each run, so two previews differ only by the art.
  unsigned seed = 12345;
  // Unsigned overflow wraps by definition, which this generator relies on. The shift drops the low
  // bits, which repeat after short periods.
  auto rnd = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // Each cell takes two numbers, kind and then angle, in the fixed left-to-right order of the
  // braces. The path and the empty cells are written over this afterwards, so the scramble has to
  // come first.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 6; ++x) g[y][x] = {int(rnd() % 2), int(rnd() % 4) * 90, false};
  auto set = [&g](int x, int y, int kind, int angle) { g[y][x] = {kind, angle, true}; };
  set(2, 7, 0, 90);
  set(2, 6, 1, 180);
  set(3, 6, 0, 0);
  set(4, 6, 1, 0);
  set(4, 5, 0, 270);
  set(4, 4, 1, 270);
  set(3, 4, 0, 180);
  set(2, 4, 1, 90);
  g[2][0] = {-1, 0, false};  // an empty socket, as some levels leave
  g[1][5] = {-1, 0, false};
  // Changes the dry tile below (4,4) to a bend and leaves its scrambled angle as it is.
  g[3][4].kind = 1;
  return g;
}

void DrawGame(Canvas& c, bool withParticles) {
  c.Draw("background", 0, 0, 720, 1280);
  c.Draw("board", 0, kBoardTop, 720, 960);
  auto board = MockBoard();
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 6; ++dx) {
      const MockTile& t = board[dy][dx];
      // Empty cells draw nothing, so the board picture drawn earlier shows through.
      if (t.kind < 0) continue;
      // Row 7 lands at y 160, directly under the source, and row 0 at 1000.
      float x = float(dx) * kCell, y = kBoardTop + float(7 - dy) * kCell;
      // One tile mid-pulse, as a turn shows it.
      float s = (dx == 0 && dy == 1) ? 1.1f : 1.0f;
      // Shifts by half the growth to keep the centre in place: at 1.1 the tile is 132 px wide and
      // moves 6 px left and up.
      float ox = x - (s - 1) * kCell / 2, oy = y - (s - 1) * kCell / 2;
      c.Draw(t.kind == 0 ? "tile_line" : "tile_angle", ox, oy, kCell * s, kCell * s, float(t.angle));
      if (t.water) c.Draw(t.kind == 0 ? "water_line" : "water_angle", ox, oy, kCell * s, kCell * s, float(t.angle));
    }
  }
  c.Draw("source", kSourceCol * kCell, 0, 120, 160);
  c.Draw("drain", kDrainCol * kCell, 1120, 120, 160);
  c.Draw("valve", 566, 10, 140, 140, 30);
  c.Text("Level 12", 28, 58, 44, Hex(0xFFF4E0));
  if (!withParticles) return;
  // Water spraying down out of the open end at (2,4), shimmering between two tints.
  const Rgb drops[] = {Hex(0x5FD8FF), Hex(0xB8F1FF), Hex(0x2FB4F0)};
  // Gives (300, 640), the middle of the lower edge of cell (2,4), whose box starts at y 520.
  float ex = 2 * kCell + 60, ey = kBoardTop + 3 * kCell + 120;
  for (int i = 0; i < 14; ++i) {
    // Runs from 0 to 13/14 and drives the fall, the sideways spread, the size and the fading
    // together. The drops shrink from 30 to 17 px while alpha goes from 235 to 95.
    float t = float(i) / 14;
    float px = ex + std::sin(float(i) * 2.3f) * 18 * t - 12, py = ey + t * 150 - 12;
    float sz = 30 - 14 * t;
    c.Draw("particle_drop", px, py, sz, sz, 0, drops[i % 3], Uint8(235 - 150 * t));
  }
  // Link sparks at a joint just made, and a firework burst over the top band.
  c.Draw("particle_spark", 4 * kCell + 60 - 30, kBoardTop + 2 * kCell - 30, 60, 60, 0, Hex(0xFFE9A8));
  // Centred on (360, 580), the edge shared by cells (2,4) and (3,4); 24 is half the spark's size.
  c.Draw("particle_spark", 3 * kCell - 24, kBoardTop + 3 * kCell + 36, 48, 48, 90, Hex(0xFFFFFF), 200);
  const Rgb fire[] = {Hex(0xFFD34D), Hex(0xFF8A5C), Hex(0x7FE3FF), Hex(0xFFFFFF)};
  for (int i = 0; i < 12; ++i) {
    // Steps of 30 degrees on radii 46, 56 and 66. Three radii against four colours means that no
    // two of the twelve stars share both.
    float a = float(i) * 6.2832f / 12, r = 46 + float(i % 3) * 10;
    c.Draw("particle_star", 330 + std::cos(a) * r - 14, 84 + std::sin(a) * r - 14, 28, 28, float(i * 20), fire[i % 4]);
  }
}

void DrawPanel(Canvas& c) {
  DrawGame(c, false);
  // Has to come after the scene and before the panel, so that only the scene is darkened; 150 of
  // 255 covers it by about 59 percent.
  c.Fill(0, 0, 720, 1280, Hex(0x0B1026), 150);  // the dimming overlay
  float px = 60, py = 300;
  c.Draw("panel", px, py, 600, 720);
  c.Text("Level 12", 360, py + 62, 46, Hex(0xFFF4E0), 0);
  c.Text("Well done!", 360, py + 190, 40, Hex(0x7A3B22), 0);
  const float starX[] = {125, 236, 347};
  const float starY[] = {300, 270, 300};
  for (int i = 0; i < 3; ++i) {
    // The middle star is 22 px larger than the others, and the -11 below takes back half of that:
    // 236 - 11 + 75 is 300, the centre of the 600 px panel.
    float sz = i == 1 ? 150 : 128;
    c.Draw("star_empty", px + starX[i] + (i == 1 ? -11 : 0), py + starY[i], sz, sz);
    // Drawn over the empty star in the same box, which shows a result of two stars out of three.
    if (i < 2) c.Draw("star", px + starX[i] + (i == 1 ? -11 : 0), py + starY[i], sz, sz);
  }
  c.Draw("button", 140, py + 520, 440, 120, 0, Hex(0x327636));
  c.Draw("icon_next", 480, py + 532, 96, 96);
  c.Text("Continue", 330, py + 576, 42, Hex(0xFFFFFF), 0);
}

void DrawHome(Canvas& c) {
  c.Draw("background", 0, 0, 720, 1280);
  c.Draw("logo", 100, 180, 520, 260);
  c.Text("AQUEDUCT", 360, 500, 76, Hex(0xFFF4E0), 0);
  c.Draw("button", 140, 640, 440, 120, 0, Hex(0xB5470F));
  c.Draw("icon_play", 168, 652, 96, 96);
  c.Text("Play", 380, 696, 50, Hex(0xFFFFFF), 0);
  // Paired by index with the tints below, so both lists must keep the same length as the loop.
  const char* icons[] = {"icon_music", "icon_fx_off", "icon_home"};
  const Rgb tints[] = {Hex(0x226FA0), Hex(0x226FA0), Hex(0x7A52C1)};
  for (int i = 0; i < 3; ++i) {
    float x = 150 + float(i) * 160;
    c.Draw("button_round", x, 820, 120, 120, 0, tints[i]);
    // The 12 px inset centres a 96 px icon on a 120 px button; the other buttons here use the same
    // inset.
    c.Draw(icons[i], x + 12, 832, 96, 96);
  }
  c.Draw("button_round", 24, 1136, 120, 120, 0, Hex(0xB5470F));
  c.Draw("icon_back", 36, 1148, 96, 96);
  // Mirrors the back button: 576 + 120 leaves the same 24 px margin on the right.
  c.Draw("button_round", 576, 1136, 120, 120, 0, Hex(0xBE3939));
  c.Draw("icon_close", 588, 1148, 96, 96);
}

void DrawSelect(Canvas& c) {
  c.Draw("background", 0, 0, 720, 1280);
  c.Text("Choose a pack", 360, 70, 46, Hex(0xFFF4E0), 0);
  // Names, tints and percentages belong together by index, one entry for each of the four cards.
  const char* names[] = {"Beginner", "Medium", "Hard", "Extra"};
  const Rgb tints[] = {Hex(0x37772D), Hex(0x156E9E), Hex(0xAD4B0E), Hex(0x7E4CC0)};
  const char* pct[] = {"100 %", "42 %", "0 %", "0 %"};
  for (int i = 0; i < 4; ++i) {
    // Cards start at 130, 345, 560 and 775. The last ends at 975, just above the level buttons at
    // 1000.
    float y = 130 + float(i) * 215;
    c.Draw("pack_card", 40, y, 640, 200, 0, tints[i]);
    c.Text(names[i], 84, y + 72, 48, Hex(0xFFFFFF));
    c.Text(pct[i], 84, y + 136, 34, Hex(0xFFF4E0), -1, 220);
    c.Draw(i < 2 ? "icon_play" : "icon_lock", 532, y + 52, 96, 96);
  }
  // A strip of level buttons: passed, open, locked.
  for (int i = 0; i < 5; ++i) {
    float x = 30 + float(i) * 136, y = 1000;
    // Buttons 0 and 1 are passed, 2 is open and the rest are locked. The same index tests choose
    // the text colour, alpha and badge below, so a change of state has to be made in all of them.
    Rgb t = i < 2 ? Hex(0x37772D) : i == 2 ? Hex(0xFFFFFF) : Hex(0x2A3064);
    c.Draw("level_button", x, y, 120, 120, 0, t, i > 2 ? 224 : 255);
    c.Text(std::to_string(i + 1), x + 60, y + 58, 48, i == 2 ? Hex(0x7A3B22) : Hex(0xFFF4E0), 0, i > 2 ? 180 : 255);
    if (i != 2) c.Draw(i > 2 ? "lock_badge" : "check_badge", x + 74, y + 74, 54, 54);
  }
  c.Draw("loading_frame", 80, 1180, 560, 48);
  // Uses the same box as the frame and is drawn after it, so the fill lies on top, 347.2 units
  // wide.
  c.DrawPart("loading_fill", 80, 1180, 560, 48, 0.62f);
}

void DrawSheet(const std::string& dir, const std::string& out) {
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".svg") files.push_back(e.path());
  // Directory order is unspecified; sorting gives the same sheet for the same files.
  std::sort(files.begin(), files.end());
  // Shelf packing at native size onto a grey checkerboard that shows alpha.
  const int width = 1500, pad = 16;
  struct Item {
    std::string name;
    int x, y, w, h;
  };
  std::vector<Item> items;
  int x = pad, y = pad, shelf = 0;
  for (auto& f : files) {
    // Loaded here only to be measured, since the canvas needs its full height before anything is
    // drawn. The canvas loads the picture again when drawing.
    SDL_Surface* s = LoadSvg(f.string(), 0, 0);
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    // Starts a new shelf below the tallest picture of the last one. With pictures 700 wide, two
    // fit at x 16 and 732; the third would start at 1448 and pass 1500, so it wraps to 16.
    if (x + w + pad > width) x = pad, y += shelf + pad, shelf = 0;
    items.push_back({f.stem().string(), x, y, w, h});
    x += w + pad;
    shelf = std::max(shelf, h);
  }
  // Adds the last shelf, which no wrap has counted. A directory without pictures gives 32, so a
  // canvas can still be made.
  int height = y + shelf + pad;
  Canvas c(dir, 1.0f, width, height);
  // Covers the whole canvas in 16 px squares, including the magenta it was cleared to.
  for (int cy = 0; cy < height; cy += 16)
    for (int cx = 0; cx < width; cx += 16) c.Fill(float(cx), float(cy), 16, 16, ((cx + cy) / 16) % 2 ? Hex(0x56606E) : Hex(0x48515D), 255);
  for (auto& it : items) c.Draw(it.name, float(it.x), float(it.y), float(it.w), float(it.h));
  c.Save(out);
}

// The picture on a square of `background`, centred, its longer side `fraction` of it.
void DrawIcon(const std::string& in, const std::string& out, int size, Rgb background, double fraction) {
  int w = 0, h = 0;
  {
    // The natural size is needed only for the proportions; the picture is rasterised anew at its
    // final size below rather than stretched.
    SDL_Surface* natural = LoadSvg(in, 0, 0);
    w = natural->w;
    h = natural->h;
    SDL_FreeSurface(natural);
  }
  // For a 200 x 100 picture, size 512 and fraction 0.8 this is 409.6 / 200 = 2.048. The picture
  // becomes 409 x 204, cut to whole pixels, and is placed at (51, 154).
  const double fit = size * fraction / std::max(w, h);
  SDL_Surface* picture = LoadSvg(in, int(w * fit), int(h * fit));
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) throw Failure(std::string("icon: cannot make a surface (") + SDL_GetError() + ")");
  // MapRGB sets full alpha, so the icon is opaque even where the picture is transparent.
  SDL_FillRect(icon, nullptr, SDL_MapRGB(icon->format, background.r, background.g, background.b));
  SDL_Rect at{(size - picture->w) / 2, (size - picture->h) / 2, picture->w, picture->h};
  SDL_BlitSurface(picture, nullptr, icon, &at);
  SDL_FreeSurface(picture);
  SavePng(icon, out);
  SDL_FreeSurface(icon);
}

// Returns the exit code, so that callers can print the usage and leave in one statement.
int Usage() {
  std::fprintf(stderr,
               "usage: aq-svgpreview render IN.svg OUT.png WIDTH [HEIGHT]\n"
               "       aq-svgpreview icon IN.svg OUT.png SIZE RRGGBB [FRACTION]\n"
               "       aq-svgpreview sheet SVGDIR OUT.png\n"
               "       aq-svgpreview game|panel|home|select SVGDIR OUT.png [SCALE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  // The least that a mode can work with: its name, an input and an output. Modes that need more
  // check for themselves.
  if (a.size() < 3) return Usage();
  try {
    const std::string& mode = a[0];
    if (mode == "render") {
      if (a.size() < 4) return Usage();
      // atoi gives 0 for text that is not a number, so such a WIDTH is refused below. A HEIGHT of
      // 0 counts as not given and follows from the width.
      int w = std::atoi(a[3].c_str()), h = a.size() > 4 ? std::atoi(a[4].c_str()) : 0;
      if (w <= 0 || h < 0) throw Failure("render: WIDTH must be positive and HEIGHT not negative");
      SDL_Surface* s = LoadSvg(a[1], w, h);
      SavePng(s, a[2]);
      SDL_FreeSurface(s);
    } else if (mode == "icon") {
      if (a.size() < 5) return Usage();
      const int size = std::atoi(a[3].c_str());
      if (size < 16 || size > 4096) throw Failure("icon: SIZE must lie between 16 and 4096");
      char* end = nullptr;
      const unsigned long rgb = std::strtoul(a[4].c_str(), &end, 16);
      // strtoul stops at the first character that is not a hex digit, so end must have reached the
      // terminator; "12345G" has six characters but fails here.
      if (a[4].size() != 6 || *end != '\0') throw Failure("icon: the colour must be six hex digits (RRGGBB)");
      const double fraction = a.size() > 5 ? std::atof(a[5].c_str()) : 0.8;
      // Written as a negated range so that NaN, which atof can return for "nan", is refused too.
      // The scale check further down works the same way.
      if (!(fraction >= 0.1 && fraction <= 1.0)) throw Failure("icon: FRACTION must lie between 0.1 and 1");
      DrawIcon(a[1], a[2], size, Hex(unsigned(rgb)), fraction);
    } else if (mode == "sheet") {
      DrawSheet(a[1], a[2]);
    } else if (mode == "game" || mode == "panel" || mode == "home" || mode == "select") {
      float scale = a.size() > 3 ? float(std::atof(a[3].c_str())) : 1.0f;
      if (!(scale > 0.1f && scale <= 4.0f)) throw Failure("SCALE must lie between 0.1 and 4");
      Canvas c(a[1], scale);
      if (mode == "game") DrawGame(c, true);
      if (mode == "panel") DrawPanel(c);
      if (mode == "home") DrawHome(c);
      if (mode == "select") DrawSelect(c);
      // Reached only when the whole screen was drawn, since a missing picture throws before this
      // and leaves no PNG.
      c.Save(a[2]);
    } else {
      return Usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "aq-svgpreview: %s\n", e.what());
    return 1;
  }
  return 0;
}
