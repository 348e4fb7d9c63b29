#include "platform/xframebuf.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "platform/idlewait.h"
#include "platform/inputtargets.h"
#include "platform/keydispatch.h"
#include "platform/keymap.h"
#include "platform/pixelconverter.h"
#include "platform/platform.h"
#include "platform/ringframe.h"
#include "platform/windowpixels.h"

// Xlib's headers come last: their macros (None, Status, True...) must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
// The request numbers of MIT-SHM, which tell its errors apart.
#include <X11/Xmd.h>
#include <X11/extensions/shmproto.h>
#include <X11/keysym.h>

#include "platform/xblankcursor.h"

int hackDepth = 0;

namespace {

constexpr const char* WINDOW_NAME = "Solvan Online";
constexpr int WINDOW_X = 10;
constexpr int WINDOW_Y = 10;
constexpr unsigned int BORDER_WIDTH = 3;
constexpr int RESIZE_STEP = 4;
constexpr int PALETTE_DEPTH = 8;
constexpr int PALETTE_SIZE = 256;
constexpr unsigned long RED_MASK_565 = 0xF800;
constexpr unsigned long RED_MASK_555 = 0x7C00;
constexpr int CONVERTED_BYTES_PER_PIXEL = 4;
// When no modifier holds an Alt key, Alt is taken to be the first of the Mod modifiers.
constexpr int FIRST_MOD_MODIFIER = Mod1MapIndex;
constexpr int NUM_MODIFIERS = 8;
constexpr int KEY_TEXT_BYTES = 255;
constexpr std::uint32_t SHM_MODE = 0600;

constexpr long EVENT_MASK =
    KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ExposureMask;

constexpr const char* SHOWN_TAG = "X_FrameBuf shown picture";

// The shown picture's pixels come from the recorded heap and go back to it under their tag.
struct ReleaseShownPixels {
    void operator()(std::uint16_t* pixels) const { MemoryManager::ReleaseMem(pixels, SHOWN_TAG); }
};

}  // namespace

struct X_FrameBuf::Session {
    Session() { shmInfo.shmid = -1; }
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void ReleaseImage();
    void ReleasePalette();
    // Everything but the display connection.
    void ReleaseWindow();

    Display* display = nullptr;
    int screen = 0;
    Visual* visual = nullptr;
    int visualDepth = 0;
    bool useShm = false;
    bool useShmPixmap = false;
    Window root = 0;
    Window window = 0;
    Colormap windowColormap = 0;  // made for a visual other than the screen's default
    GC gc = nullptr;
    Cursor cursor = 0;
    XShmSegmentInfo shmInfo{};
    bool shmAttached = false;
    Pixmap shmPixmap = 0;
    XImage* image = nullptr;
    std::unique_ptr<char[]> plainPixels;
    // With a converting visual the frame is a block of its own and the image holds display pixels.
    std::optional<PixelConverter> converter;
    std::unique_ptr<std::uint16_t[]> ownFrame;
    std::uint16_t* frame = nullptr;
    // What the window shows, as frame pixels: every blit and every put of the software cursor is
    // copied here, so that the cursor reads the pixels under it without a round trip to the
    // server. Null for a frame that is not 16-bit (the cursor then reads the window itself).
    std::unique_ptr<std::uint16_t[], ReleaseShownPixels> shown;
    int shownWidth = 0;
    int shownHeight = 0;
    Atom protocolsAtom = 0;
    Atom deleteAtom = 0;
    Colormap colormap = 0;
    bool ownsColormap = false;
};

namespace {

// The session of the frame buffer opened last, for the platform hooks that reach its window.
X_FrameBuf::Session* activeSession = nullptr;

std::once_flag threadsInitialized;

// The connection is shared with the mouse thread, so Xlib must lock it from its first use on.
void initThreads()
{
    std::call_once(threadsInitialized, [] { XInitThreads(); });
}

// Errors of the shared-memory requests arrive later than the requests; they are caught while the
// set-up waits for the server, instead of ending the program. A failed shared pixmap is told apart
// from every other failure, which the attachment of the segment is taken to have met.
std::atomic<bool> shmRequestFailed{false};
std::atomic<bool> shmPixmapFailed{false};

int catchShmError(Display*, XErrorEvent* error)
{
    if (error->minor_code == X_ShmCreatePixmap)
        shmPixmapFailed = true;
    else
        shmRequestFailed = true;
    return 0;
}

struct ShmAnswer {
    bool succeeded;
    bool pixmapFailed;
};

// Sends `requests` to the server and waits for its answer once: `succeeded` is false when they
// could not be sent or any request but a shared pixmap failed.
template <typename Requests>
ShmAnswer answerOfServer(Display* display, Requests requests)
{
    shmRequestFailed = false;
    shmPixmapFailed = false;
    XErrorHandler previous = XSetErrorHandler(catchShmError);
    const bool sent = requests();
    XSync(display, False);
    XSetErrorHandler(previous);
    return {sent && !shmRequestFailed, shmPixmapFailed};
}

// A session that holds a connection already (kept from a failed opening) goes on with it.
bool connect(X_FrameBuf::Session& s)
{
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: get display.\n");
    initThreads();
    if (s.display == nullptr)
        s.display = XOpenDisplay(nullptr);
    if (s.display == nullptr)
        return false;
    s.screen = DefaultScreen(s.display);
    return true;
}

void followRedMask(unsigned long redMask)
{
    if (redMask == RED_MASK_565)
        use565 = true;
    else if (redMask == RED_MASK_555)
        use565 = false;
}

bool offersTrueColor(const X_FrameBuf::Session& s, int depth)
{
    XVisualInfo info{};
    return XMatchVisualInfo(s.display, s.screen, depth, TrueColor, &info) != 0;
}

int pixmapBitsPerPixel(Display* display, int depth)
{
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth)
            bits = formats[i].bits_per_pixel;
    }
    XFree(formats);
    return bits;
}

// The default visual of a display without 15- and 16-bit visuals, when its pixels are 32-bit
// TrueColor; each blitted piece of the frame is then converted to them.
bool useConvertingVisual(X_FrameBuf::Session& s)
{
    Visual* visual = DefaultVisual(s.display, s.screen);
    const int depth = DefaultDepth(s.display, s.screen);
    if (visual->c_class != TrueColor || pixmapBitsPerPixel(s.display, depth) != CONVERTED_BYTES_PER_PIXEL * 8)
        return false;
    s.visual = visual;
    s.visualDepth = depth;
    s.converter.emplace(use565, visual->red_mask, visual->green_mask, visual->blue_mask);
    EKReport::warning("X_FrameBuf::OpenDisplay: the display has no 15- or 16-bit TrueColor visual; every frame is "
                      "converted to its %d-bit pixels.\n",
                      depth);
    return true;
}

bool chooseVisual(X_FrameBuf::Session& s, int depth)
{
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: get visual.\n");
    XVisualInfo info{};
    const int visualClass = depth == PALETTE_DEPTH ? PseudoColor : TrueColor;
    if (XMatchVisualInfo(s.display, s.screen, depth, visualClass, &info) != 0) {
        s.visual = info.visual;
        s.visualDepth = depth;
        followRedMask(info.red_mask);
        return true;
    }
    // A server that has the other 16-bit depth is asked again at that one by the caller.
    if (depth == PALETTE_DEPTH || offersTrueColor(s, OtherDepth(depth)))
        return false;
    return useConvertingVisual(s);
}

void queryShm(X_FrameBuf::Session& s)
{
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: get shared memory info.\n");
    s.useShm = XShmQueryExtension(s.display) != 0;
    // The server names a pixmap format only where it shares pixmaps (0 otherwise): one exchange
    // answers both.
    if (s.useShm)
        s.useShmPixmap = XShmPixmapFormat(s.display) == ZPixmap;
}

bool createWindow(X_FrameBuf::Session& s, int width, int height)
{
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: get root window.\n");
    s.root = RootWindow(s.display, s.screen);
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: create window.\n");
    XSetWindowAttributes attributes{};
    attributes.background_pixel = s.visual == DefaultVisual(s.display, s.screen) ? BlackPixel(s.display, s.screen) : 0;
    attributes.border_pixel = attributes.background_pixel;
    attributes.event_mask = EVENT_MASK | (allowWindowResize ? ResizeRedirectMask : 0);
    unsigned long valueMask = CWBackPixel | CWBorderPixel | CWEventMask;
    int windowDepth = CopyFromParent;
    // A visual other than the root's needs its own depth and colour map, or the server refuses it.
    if (s.visual != DefaultVisual(s.display, s.screen) || s.visualDepth != DefaultDepth(s.display, s.screen)) {
        s.windowColormap = XCreateColormap(s.display, s.root, s.visual, AllocNone);
        attributes.colormap = s.windowColormap;
        valueMask |= CWColormap;
        windowDepth = s.visualDepth;
    }
    s.window = XCreateWindow(s.display, s.root, WINDOW_X, WINDOW_Y, static_cast<unsigned int>(width),
                             static_cast<unsigned int>(height), BORDER_WIDTH, windowDepth, InputOutput, s.visual,
                             valueMask, &attributes);
    return s.window != 0;
}

void setWindowManagerHints(X_FrameBuf::Session& s)
{
    XSizeHints* hints = XAllocSizeHints();
    if (hints != nullptr) {
        hints->min_width = GAME_AREA_WIDTH;
        hints->min_height = GAME_AREA_HEIGHT;
        if (allowWindowResize) {
            hints->flags = PMinSize | PResizeInc;
            hints->width_inc = RESIZE_STEP;
            hints->height_inc = RESIZE_STEP;
        } else {
            hints->flags = PMinSize | PMaxSize;
            hints->max_width = GAME_AREA_WIDTH;
            hints->max_height = GAME_AREA_HEIGHT;
        }
        XSetWMNormalHints(s.display, s.window, hints);
        XFree(hints);
    }
    XStoreName(s.display, s.window, WINDOW_NAME);
    XSetIconName(s.display, s.window, WINDOW_NAME);
    // Both atoms in one exchange with the server.
    char protocols[] = "WM_PROTOCOLS";
    char deleteWindow[] = "WM_DELETE_WINDOW";
    char* names[] = {protocols, deleteWindow};
    Atom atoms[std::size(names)] = {};
    XInternAtoms(s.display, names, static_cast<int>(std::size(names)), False, atoms);
    s.protocolsAtom = atoms[0];
    s.deleteAtom = atoms[1];
    XSetWMProtocols(s.display, s.window, &s.deleteAtom, 1);
}

bool createGc(X_FrameBuf::Session& s)
{
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: create graphics context.\n");
    s.gc = XCreateGC(s.display, s.window, 0, nullptr);
    if (s.gc != nullptr)
        return true;
    EKReport::error("X_FrameBuf::OpenDisplay: FAIL_GC.\n");
    return false;
}

// The software cursor is drawn over the window, so the X cursor is an empty one.
void defineInvisibleCursor(X_FrameBuf::Session& s)
{
    s.cursor = xblank::CreateInvisibleCursor(s.display, s.window);
    XDefineCursor(s.display, s.window, s.cursor);
}


// The frame is addressed as rows of exactly `width` pixels; a padded image cannot be the frame.
bool fitsTheFrame(const X_FrameBuf::Session& s, int width, int bytesPerPixel)
{
    if (s.image->bits_per_pixel != bytesPerPixel * 8)
        return false;
    return s.converter || s.image->bytes_per_line == width * bytesPerPixel;
}

// Asks for the shared pixmap of the frame's image (when the server shares pixmaps) with the same
// wait for the server as the attachment; 0 when it was not asked for.
Pixmap askForSharedPixmap(X_FrameBuf::Session& s)
{
    if (!s.useShmPixmap)
        return 0;
    return XShmCreatePixmap(s.display, s.window, s.shmInfo.shmaddr, &s.shmInfo,
                            static_cast<unsigned int>(s.image->width), static_cast<unsigned int>(s.image->height),
                            static_cast<unsigned int>(s.visualDepth));
}

void keepSharedPixmap(X_FrameBuf::Session& s, Pixmap pixmap, bool failed)
{
    if (!s.useShmPixmap)
        return;
    if (pixmap != 0 && !failed) {
        s.shmPixmap = pixmap;
        return;
    }
    EKReport::warning("X_FrameBuf::OpenDisplay: no shared pixmap; the shared image is put instead.\n");
    s.useShmPixmap = false;
}

// The segment is private to this user and marked for removal as soon as both sides hold it, so
// that no other user can read or change the frame and no segment outlives the program.
bool attachSharedSegment(X_FrameBuf::Session& s)
{
    const std::size_t bytes = static_cast<std::size_t>(s.image->bytes_per_line) * static_cast<std::size_t>(s.image->height);
    s.shmInfo.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | SHM_MODE);
    if (s.shmInfo.shmid < 0) {
        EKReport::error("X_FrameBuf::OpenDisplay: FAIL_SHMGET.\n");
        return false;
    }
    void* address = shmat(s.shmInfo.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        EKReport::error("X_FrameBuf::OpenDisplay: FAIL_SHMAT.\n");
        shmctl(s.shmInfo.shmid, IPC_RMID, nullptr);
        return false;
    }
    s.shmInfo.shmaddr = static_cast<char*>(address);
    s.image->data = s.shmInfo.shmaddr;
    s.shmInfo.readOnly = False;
    Pixmap pixmap = 0;
    const ShmAnswer answer = answerOfServer(s.display, [&s, &pixmap] {
        if (XShmAttach(s.display, &s.shmInfo) == 0)
            return false;
        pixmap = askForSharedPixmap(s);
        return true;
    });
    s.shmAttached = answer.succeeded;
    shmctl(s.shmInfo.shmid, IPC_RMID, nullptr);
    if (!s.shmAttached) {
        EKReport::error("X_FrameBuf::OpenDisplay: FAIL_SHMATTACH.\n");
        return false;
    }
    keepSharedPixmap(s, pixmap, answer.pixmapFailed);
    return true;
}

bool createSharedImage(X_FrameBuf::Session& s, int width, int height, int bytesPerPixel)
{
    s.image = XShmCreateImage(s.display, s.visual, static_cast<unsigned int>(s.visualDepth), ZPixmap, nullptr,
                              &s.shmInfo, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    if (s.image == nullptr || !fitsTheFrame(s, width, bytesPerPixel)) {
        EKReport::error("X_FrameBuf::OpenDisplay: FAIL_IMAGE.\n");
        return false;
    }
    return attachSharedSegment(s);
}

bool createPlainImage(X_FrameBuf::Session& s, int width, int height, int bytesPerPixel)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(bytesPerPixel);
    s.plainPixels.reset(EK_NEW char[bytes]());
    s.image = XCreateImage(s.display, s.visual, static_cast<unsigned int>(s.visualDepth), ZPixmap, 0,
                           s.plainPixels.get(), static_cast<unsigned int>(width), static_cast<unsigned int>(height), 8,
                           width * bytesPerPixel);
    if (s.image == nullptr || !fitsTheFrame(s, width, bytesPerPixel)) {
        EKReport::error("X_FrameBuf::OpenDisplay: FAIL_IMAGE.\n");
        return false;
    }
    return true;
}

// `framePixelBytes` is the size of a frame pixel; a converting visual's image has pixels of its own.
bool createImage(X_FrameBuf::Session& s, int width, int height, int framePixelBytes)
{
    const int bytesPerPixel = s.converter ? CONVERTED_BYTES_PER_PIXEL : framePixelBytes;
    bool made = false;
    if (s.useShm) {
        EKReport::rawMessage("X_FrameBuf::OpenDisplay: set up shared memory stuff.\n");
        made = createSharedImage(s, width, height, bytesPerPixel);
        if (!made) {
            EKReport::warning("X_FrameBuf::OpenDisplay: shared memory failed; the frame is a plain image.\n");
            s.ReleaseImage();
            s.useShm = false;
            s.useShmPixmap = false;
        }
    } else {
        EKReport::rawMessage("X_FrameBuf::OpenDisplay: no shared mem.\n");
    }
    if (!made && !createPlainImage(s, width, height, bytesPerPixel))
        return false;
    if (s.converter) {
        s.ownFrame.reset(EK_NEW std::uint16_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]());
        s.frame = s.ownFrame.get();
    } else {
        s.frame = reinterpret_cast<std::uint16_t*>(s.image->data);
    }
    if (framePixelBytes == static_cast<int>(sizeof(std::uint16_t))) {
        // Black until the first blit. A block of this size comes zeroed from the system, so the
        // opening does not write it.
        const int bytes = width * height * static_cast<int>(sizeof(std::uint16_t));
        s.shown.reset(static_cast<std::uint16_t*>(MemoryManager::GetZeroedMem(bytes, SHOWN_TAG)));
        s.shownWidth = width;
        s.shownHeight = height;
    }
    return true;
}

// Copies a w x h block of rows `stride` apart into the shown picture at (x, y), which must lie
// inside it.
void recordShown(X_FrameBuf::Session& s, int x, int y, int w, int h, const std::uint16_t* pixels, int stride)
{
    for (int row = 0; row < h; ++row)
        std::memcpy(&s.shown[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(s.shownWidth) +
                             static_cast<std::size_t>(x)],
                    pixels + static_cast<std::ptrdiff_t>(row) * stride, static_cast<std::size_t>(w) * sizeof *pixels);
}

bool insideShown(const X_FrameBuf::Session& s, int x, int y, int w, int h)
{
    return s.shown != nullptr && x >= 0 && y >= 0 && w <= s.shownWidth - x && h <= s.shownHeight - y;
}

void waitForExpose(X_FrameBuf::Session& s)
{
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: wait for the window to show up.\n");
    XEvent event{};
    do {
        XNextEvent(s.display, &event);
    } while (event.type != Expose);
}

bool openSession(X_FrameBuf::Session& s, int width, int height, int depth, int bytesPerPixel)
{
    if (!connect(s) || !chooseVisual(s, depth))
        return false;
    queryShm(s);
    if (!createWindow(s, width, height))
        return false;
    setWindowManagerHints(s);
    if (!createGc(s))
        return false;
    defineInvisibleCursor(s);
    XMapWindow(s.display, s.window);
    if (!createImage(s, width, height, bytesPerPixel))
        return false;
    waitForExpose(s);
    return true;
}

void copyPiece(X_FrameBuf::Session& s, int frameWidth, const BlitPiece& piece)
{
    if (s.converter) {
        s.converter->ConvertRect(s.frame, frameWidth, reinterpret_cast<std::uint32_t*>(s.image->data),
                                 s.image->bytes_per_line / CONVERTED_BYTES_PER_PIXEL, piece.sourceX, piece.sourceY,
                                 piece.width, piece.height);
    }
    const auto w = static_cast<unsigned int>(piece.width);
    const auto h = static_cast<unsigned int>(piece.height);
    if (s.useShmPixmap)
        XCopyArea(s.display, s.shmPixmap, s.window, s.gc, piece.sourceX, piece.sourceY, w, h, piece.windowX,
                  piece.windowY);
    else if (s.useShm)
        XShmPutImage(s.display, s.window, s.gc, s.image, piece.sourceX, piece.sourceY, piece.windowX, piece.windowY, w,
                     h, False);
    else
        XPutImage(s.display, s.window, s.gc, s.image, piece.sourceX, piece.sourceY, piece.windowX, piece.windowY, w,
                  h);
    if (insideShown(s, piece.windowX, piece.windowY, piece.width, piece.height))
        recordShown(s, piece.windowX, piece.windowY, piece.width, piece.height,
                    s.frame + static_cast<std::ptrdiff_t>(piece.sourceY) * frameWidth + piece.sourceX, frameWidth);
}

// The server has read the frame when a blit returns, so the next frame may be drawn at once.
void finishBlit(X_FrameBuf::Session& s)
{
    XSync(s.display, False);
}

// The X key symbol of the key's unshifted position, whatever the modifiers.
void translateKey(XKeyEvent* event, int* code, int* longParam)
{
    KeySym keysym = NoSymbol;
    {
        const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
        keysym = XLookupKeysym(event, 0);
    }
    TranslateKeysym(static_cast<std::uint32_t>(keysym), code, longParam);
}

int findAltModifier(Display* display)
{
    const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
    const KeyCode altLeft = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode altRight = XKeysymToKeycode(display, XK_Alt_R);
    XModifierKeymap* mapping = XGetModifierMapping(display);
    if (mapping == nullptr)
        return FIRST_MOD_MODIFIER;
    int found = FIRST_MOD_MODIFIER;
    for (int slot = 0; slot < NUM_MODIFIERS * mapping->max_keypermod; ++slot) {
        const KeyCode key = mapping->modifiermap[slot];
        if (key != 0 && (key == altLeft || key == altRight)) {
            found = slot / mapping->max_keypermod;
            break;
        }
    }
    XFreeModifiermap(mapping);
    return found;
}

bool altIsDown(Display* display, unsigned int state)
{
    // The setting is a shift count: any value outside the modifiers is looked up instead.
    if (altKeyModNum < 0 || altKeyModNum >= NUM_MODIFIERS)
        altKeyModNum = findAltModifier(display);
    return (state & (1u << altKeyModNum)) != 0;
}

void pressKey(Display* display, XKeyEvent event, InputTargets& targets)
{
    TranslatedKey key;
    translateKey(&event, &key.code, &key.longParam);
    key.ctrl = (event.state & ControlMask) != 0;
    key.shift = (event.state & ShiftMask) != 0;
    key.alt = altIsDown(display, event.state);
    char text[KEY_TEXT_BYTES];
    int length = 0;
    {
        const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
        length = XLookupString(&event, text, KEY_TEXT_BYTES, nullptr, nullptr);
    }
    key.chars = std::string_view(text, static_cast<std::size_t>(length > 0 ? length : 0));
    DispatchKeyPress(key, targets);
}

void releaseKey(XKeyEvent event, InputTargets& targets)
{
    int code = 0;
    int longParam = 0;
    translateKey(&event, &code, &longParam);
    DispatchKeyRelease(code, targets);
}

// Every button but the first acts as the right one.
void forwardButton(const XButtonEvent& event, bool pressed, InputTargets& targets)
{
    const auto x = static_cast<std::int16_t>(event.x);
    const auto y = static_cast<std::int16_t>(event.y);
    const bool left = event.button == Button1;
    if (pressed)
        left ? targets.MouseLButtonDown(x, y) : targets.MouseRButtonDown(x, y);
    else
        left ? targets.MouseLButtonUp(x, y) : targets.MouseRButtonUp(x, y);
}

bool isCloseRequest(const X_FrameBuf::Session& s, const XClientMessageEvent& message)
{
    return message.format == 32 && message.message_type == s.protocolsAtom &&
           static_cast<Atom>(message.data.l[0]) == s.deleteAtom;
}

// The game area never shrinks, so a smaller request is taken as the smallest window.
void resizeTo(int requestedWidth, int requestedHeight, InputTargets& targets)
{
    screenWidth = requestedWidth < GAME_AREA_WIDTH ? GAME_AREA_WIDTH : requestedWidth;
    screenHeight = requestedHeight < GAME_AREA_HEIGHT ? GAME_AREA_HEIGHT : requestedHeight;
    KeepGameAreaInWindow();
    targets.ResizeWindow();
}

// False when the event ends the handling of events. The session may be gone when it returns (a
// resize reopens the display).
bool handleEvent(X_FrameBuf::Session& s, XEvent& event, InputTargets& targets)
{
    switch (event.type) {
    case ButtonPress:
        forwardButton(event.xbutton, true, targets);
        break;
    case ButtonRelease:
        forwardButton(event.xbutton, false, targets);
        break;
    case MotionNotify:
        targets.MouseMove(static_cast<std::int16_t>(event.xmotion.x), static_cast<std::int16_t>(event.xmotion.y));
        break;
    case ClientMessage:
        if (isCloseRequest(s, event.xclient)) {
            programShutdown = 1;
            return false;
        }
        break;
    case ResizeRequest:
        if (allowWindowResize)
            resizeTo(event.xresizerequest.width, event.xresizerequest.height, targets);
        break;
    case KeyRelease:
        releaseKey(event.xkey, targets);
        break;
    case KeyPress:
        pressKey(s.display, event.xkey, targets);
        break;
    default:
        break;
    }
    return true;
}

// A read of the window's pixels that the server refuses (a rectangle partly off the window)
// answers an error instead of a picture; it is caught here instead of ending the program.
std::atomic<bool> windowReadFailed{false};

int catchReadError(Display*, XErrorEvent*)
{
    windowReadFailed = true;
    return 0;
}

// The rows of an image read from the window, as frame pixels.
void CopyFromImage(const X_FrameBuf::Session& s, XImage& image, int w, int h, std::uint16_t* pixels, int stride)
{
    const bool hostOrder = image.byte_order == LSBFirst;
    for (int row = 0; row < h; ++row) {
        std::uint16_t* out = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        const char* in = image.data + static_cast<std::ptrdiff_t>(row) * image.bytes_per_line;
        if (!s.converter && hostOrder && image.bits_per_pixel == 16) {
            std::memcpy(out, in, static_cast<std::size_t>(w) * sizeof(std::uint16_t));
        } else if (s.converter && hostOrder && image.bits_per_pixel == 32) {
            for (int column = 0; column < w; ++column) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, in + 4 * column, sizeof pixel);
                out[column] = s.converter->Narrow(pixel);
            }
        } else {
            for (int column = 0; column < w; ++column) {
                const unsigned long pixel = XGetPixel(&image, column, row);
                out[column] = s.converter ? s.converter->Narrow(static_cast<std::uint32_t>(pixel))
                                          : static_cast<std::uint16_t>(pixel);
            }
        }
    }
}

// The pixels of the window of the frame buffer opened last, for the software cursor.
class XWindowPixels final : public WindowPixels {
public:
    // A reply the mouse thread waited for may have brought events into Xlib's queue, where the
    // sleeping main loop cannot see them on the connection: wake it.
    static void WakeForQueuedEvents(Display* display)
    {
        if (XEventsQueued(display, QueuedAlready) > 0)
            WakeWaiter();
    }

    bool QueryPointer(int* x, int* y) override
    {
        if (activeSession == nullptr)
            return false;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        const Bool onScreen = XQueryPointer(activeSession->display, activeSession->window, &root, &child, &rootX,
                                            &rootY, &windowX, &windowY, &mask);
        WakeForQueuedEvents(activeSession->display);
        if (onScreen == 0)
            return false;
        *x = windowX;
        *y = windowY;
        return true;
    }

    bool Read(int x, int y, int w, int h, std::uint16_t* pixels, int stride) override
    {
        if (activeSession == nullptr || w <= 0 || h <= 0)
            return false;
        X_FrameBuf::Session& s = *activeSession;
        if (s.shown != nullptr) {
            if (!insideShown(s, x, y, w, h))
                return false;
            for (int row = 0; row < h; ++row)
                std::memcpy(pixels + static_cast<std::ptrdiff_t>(row) * stride,
                            &s.shown[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(s.shownWidth) +
                                     static_cast<std::size_t>(x)],
                            static_cast<std::size_t>(w) * sizeof *pixels);
            return true;
        }
        windowReadFailed = false;
        XErrorHandler previous = XSetErrorHandler(catchReadError);
        XImage* image = XGetImage(s.display, s.window, x, y, static_cast<unsigned int>(w), static_cast<unsigned int>(h),
                                  AllPlanes, ZPixmap);
        XSetErrorHandler(previous);
        WakeForQueuedEvents(s.display);
        if (image == nullptr || windowReadFailed) {
            if (image != nullptr)
                XDestroyImage(image);
            return false;
        }
        CopyFromImage(s, *image, w, h, pixels, stride);
        XDestroyImage(image);
        return true;
    }

    void Put(int x, int y, int w, int h, const std::uint16_t* pixels, int stride) override
    {
        if (activeSession == nullptr || w <= 0 || h <= 0)
            return;
        X_FrameBuf::Session& s = *activeSession;
        if (insideShown(s, x, y, w, h))
            recordShown(s, x, y, w, h, pixels, stride);
        // A 16-bit window takes the caller's rows as they are; a converting one a converted copy.
        std::unique_ptr<std::uint32_t[]> converted;
        char* data = reinterpret_cast<char*>(const_cast<std::uint16_t*>(pixels));
        int bytesPerLine = stride * 2;
        if (s.converter) {
            converted.reset(EK_NEW std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]);
            for (int row = 0; row < h; ++row)
                for (int column = 0; column < w; ++column)
                    converted[static_cast<std::size_t>(row * w + column)] =
                        s.converter->Convert(pixels[static_cast<std::ptrdiff_t>(row) * stride + column]);
            data = reinterpret_cast<char*>(converted.get());
            bytesPerLine = w * CONVERTED_BYTES_PER_PIXEL;
        }
        XImage* image = XCreateImage(s.display, s.visual, static_cast<unsigned int>(s.visualDepth), ZPixmap, 0, data,
                                     static_cast<unsigned int>(w), static_cast<unsigned int>(h), 8, bytesPerLine);
        if (image == nullptr)
            return;
        XPutImage(s.display, s.window, s.gc, image, 0, 0, x, y, static_cast<unsigned int>(w),
                  static_cast<unsigned int>(h));
        // The pixels are ours, not Xlib's to free.
        image->data = nullptr;
        XDestroyImage(image);
    }

    void Flush() override
    {
        if (activeSession != nullptr)
            XFlush(activeSession->display);
    }
};

XWindowPixels xWindowPixels;

}  // namespace

void X_FrameBuf::Session::ReleaseImage()
{
    if (shmPixmap != 0)
        XFreePixmap(display, shmPixmap);
    shmPixmap = 0;
    if (shmAttached) {
        XShmDetach(display, &shmInfo);
        XSync(display, False);
    }
    shmAttached = false;
    if (shmInfo.shmaddr != nullptr)
        shmdt(shmInfo.shmaddr);
    shmInfo.shmaddr = nullptr;
    if (image != nullptr) {
        // The pixels are ours (the segment or plainPixels), not Xlib's to free.
        image->data = nullptr;
        XDestroyImage(image);
    }
    image = nullptr;
    plainPixels.reset();
    ownFrame.reset();
    frame = nullptr;
    shown.reset();
    shownWidth = 0;
    shownHeight = 0;
}

void X_FrameBuf::Session::ReleasePalette()
{
    if (ownsColormap)
        XFreeColormap(display, colormap);
    ownsColormap = false;
    colormap = 0;
}

void X_FrameBuf::Session::ReleaseWindow()
{
    ReleaseImage();
    ReleasePalette();
    if (window != 0)
        XUnmapWindow(display, window);
    if (cursor != 0)
        XFreeCursor(display, cursor);
    cursor = 0;
    if (gc != nullptr)
        XFreeGC(display, gc);
    gc = nullptr;
    if (window != 0)
        XDestroyWindow(display, window);
    window = 0;
    if (windowColormap != 0)
        XFreeColormap(display, windowColormap);
    windowColormap = 0;
}

X_FrameBuf::Session::~Session()
{
    if (display == nullptr)
        return;
    ReleaseWindow();
    XCloseDisplay(display);
}

namespace {

// What is left of a failed opening: its connection alone, with nothing of the failed window still
// queued (a stale Expose would end the next opening's wait too early). Null without a connection.
std::unique_ptr<X_FrameBuf::Session> keepConnection(std::unique_ptr<X_FrameBuf::Session> failed)
{
    if (failed->display == nullptr)
        return nullptr;
    std::unique_ptr<X_FrameBuf::Session> spare(EK_NEW X_FrameBuf::Session());
    // A try that made no window (its depth had no visual) queued nothing: no exchange is needed.
    const bool madeWindow = failed->window != 0;
    failed->ReleaseWindow();
    if (madeWindow)
        XSync(failed->display, True);
    std::swap(spare->display, failed->display);
    return spare;
}

}  // namespace

X_FrameBuf::X_FrameBuf(InputTargets& theTargets) : targets(theTargets)
{
    EKReport::message("X_FrameBuf::X_FrameBuf: begin.\n");
}

X_FrameBuf::~X_FrameBuf()
{
    CloseDisplay();
}

int X_FrameBuf::OpenDisplay(int theWidth, int theHeight, int theDepth)
{
    EKReport::rawMessage("X_FrameBuf::OpenDisplay: begin.\n");
    if (open != 0) {
        EKReport::error("X_FrameBuf::OpenDisplay: inited. will not open display.\n");
        return 0;
    }
    if ((theDepth != PALETTE_DEPTH && theDepth != DEPTH_555 && theDepth != DEPTH_565) || theWidth <= 0 ||
        theHeight <= 0) {
        EKReport::error("X_FrameBuf::OpenDisplay: cannot open a %dx%dx%d display.\n", theWidth, theHeight, theDepth);
        return 0;
    }
    width = theWidth;
    height = theHeight;
    depth = theDepth;
    hackDepth = theDepth;
    bytesPerPixel = (theDepth + 7) / 8;
    std::unique_ptr<Session> opening(EK_NEW Session());
    if (spareConnection != nullptr)
        std::swap(opening->display, spareConnection->display);
    spareConnection.reset();
    if (!openSession(*opening, width, height, depth, bytesPerPixel)) {
        spareConnection = keepConnection(std::move(opening));
        return 0;
    }
    session = std::move(opening);
    activeSession = session.get();
    windowPixels = &xWindowPixels;
    open = 1;
    return 1;
}

void X_FrameBuf::CloseDisplay()
{
    spareConnection.reset();
    if (open == 0)
        return;
    if (activeSession == session.get()) {
        activeSession = nullptr;
        if (windowPixels == &xWindowPixels)
            windowPixels = nullptr;
    }
    session.reset();
    open = 0;
}

void X_FrameBuf::BlitFrame()
{
    if (open == 0)
        return;
    copyPiece(*session, width, {0, 0, width, height, 0, 0});
    finishBlit(*session);
}

void X_FrameBuf::BlitFrame4(int x, int y)
{
    if (open == 0)
        return;
    if (x < 0 || x >= width || y < 0 || y >= height) {
        EKReport::error("X_FrameBuf::BlitFrame4: start (%d, %d) lies outside the %dx%d frame.\n", x, y, width, height);
        return;
    }
    const RingPieces ring = SplitRing(x, y, width, height);
    for (std::size_t i = 0; i < ring.count; ++i)
        copyPiece(*session, width, ring.pieces[i]);
    finishBlit(*session);
}

void X_FrameBuf::ToggleFullScreen() {}

void X_FrameBuf::CreatePalette(unsigned char* rgb)
{
    if (open == 0 || rgb == nullptr)
        return;
    // Only a palette visual has writable colour maps; asking another for one is an X error.
    if (session->visual->c_class != PseudoColor) {
        EKReport::warning("X_FrameBuf::CreatePalette: the visual has no palette.\n");
        return;
    }
    session->ReleasePalette();
    session->colormap = XCreateColormap(session->display, session->window, session->visual, AllocAll);
    XColor colors[PALETTE_SIZE];
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        colors[i].pixel = static_cast<unsigned long>(i);
        colors[i].red = static_cast<unsigned short>(rgb[3 * i] * 256);
        colors[i].green = static_cast<unsigned short>(rgb[3 * i + 1] * 256);
        colors[i].blue = static_cast<unsigned short>(rgb[3 * i + 2] * 256);
        colors[i].flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(session->display, session->colormap, colors, PALETTE_SIZE);
    session->ownsColormap = true;
}

void X_FrameBuf::SetPalette()
{
    if (open != 0 && session->ownsColormap)
        XSetWindowColormap(session->display, session->window, session->colormap);
}

void X_FrameBuf::DestroyPalette()
{
    if (open != 0)
        session->ReleasePalette();
}

std::uint16_t* X_FrameBuf::GetFramePtr()
{
    return open != 0 ? session->frame : nullptr;
}

void X_FrameBuf::HandleEvents()
{
    // A resize reopens the display, so the session is looked up again for every event.
    while (open != 0) {
        XEvent event{};
        {
            const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
            if (XPending(session->display) == 0)
                return;
            XNextEvent(session->display, &event);
        }
        if (!handleEvent(*session, event, targets))
            return;
    }
}

int X_FrameBuf::GetWidth()
{
    return width;
}

int X_FrameBuf::GetHeight()
{
    return height;
}

WAIT_DESCRIPTOR X_FrameBuf::WaitDescriptor()
{
    WAIT_DESCRIPTOR wait;
    if (open == 0)
        return wait;
    const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
    wait.descriptor = ConnectionNumber(session->display);
    wait.read = true;
    // Replies to the blit and other calls bring events along into Xlib's queue, where the
    // descriptor no longer shows them; the queue test also sends what Xlib still buffers.
    wait.ready = XEventsQueued(session->display, QueuedAfterFlush) > 0;
    return wait;
}

bool X_FrameBuf::UsesSharedMemory() const
{
    return open != 0 && session->useShm;
}

bool X_FrameBuf::UsesSharedPixmap() const
{
    return open != 0 && session->useShmPixmap;
}

bool X_FrameBuf::ConvertsPixels() const
{
    return open != 0 && session->converter.has_value();
}

std::uint32_t X_FrameBuf::GetWindowId() const
{
    return open != 0 ? static_cast<std::uint32_t>(session->window) : 0;
}

bool GetDisplaySize(int* displayWidth, int* displayHeight)
{
    if (activeSession == nullptr)
        return false;
    const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
    const int screen = DefaultScreen(activeSession->display);
    *displayWidth = DisplayWidth(activeSession->display, screen);
    *displayHeight = DisplayHeight(activeSession->display, screen);
    return true;
}

PendingEvent TakePendingEvent()
{
    if (activeSession == nullptr)
        return PendingEvent::NONE;
    const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
    if (XPending(activeSession->display) == 0)
        return PendingEvent::NONE;
    XEvent event;
    XNextEvent(activeSession->display, &event);
    return event.type == KeyPress ? PendingEvent::KEY_PRESS : PendingEvent::OTHER;
}

void ResizeMainWindow(int, int, int newWidth, int newHeight)
{
    if (activeSession == nullptr || newWidth <= 0 || newHeight <= 0)
        return;
    const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
    XResizeWindow(activeSession->display, activeSession->window, static_cast<unsigned int>(newWidth),
                  static_cast<unsigned int>(newHeight));
    XFlush(activeSession->display);
}
