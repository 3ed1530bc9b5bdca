// Numbers of the original platform's interfaces that the game code uses,
// written out here so that the game can keep them.
#pragma once

#include <cstdint>

namespace plat {

// ---------------------------------------------------------------- message boxes

constexpr uint32_t MB_OK = 0x00000000;
// The low four bits hold one numbered choice, not flags: MB_YESNOCANCEL (3) shares its bits with
// MB_OKCANCEL and MB_ABORTRETRYIGNORE. Compare (flags & MB_TYPEMASK) with a value instead of
// testing a bit.
constexpr uint32_t MB_OKCANCEL = 0x00000001;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x00000002;
constexpr uint32_t MB_YESNOCANCEL = 0x00000003;
constexpr uint32_t MB_YESNO = 0x00000004;
constexpr uint32_t MB_RETRYCANCEL = 0x00000005;
constexpr uint32_t MB_TYPEMASK = 0x0000000F;
// The icon is a second numbered field, in bits 4 to 7. MB_ICONEXCLAMATION holds the bits of both
// MB_ICONHAND and MB_ICONQUESTION, so mask before comparing: 0x34 & MB_ICONMASK gives 0x30, the
// exclamation icon, and 0x34 & MB_TYPEMASK gives 4, MB_YESNO.
constexpr uint32_t MB_ICONHAND = 0x00000010;
constexpr uint32_t MB_ICONQUESTION = 0x00000020;
constexpr uint32_t MB_ICONEXCLAMATION = 0x00000030;
constexpr uint32_t MB_ICONASTERISK = 0x00000040;
constexpr uint32_t MB_ICONMASK = 0x000000F0;
constexpr uint32_t MB_SYSTEMMODAL = 0x00001000;
constexpr uint32_t MB_TASKMODAL = 0x00002000;

// Button ids start at 1 and leave 0 free: on Windows a message box that could not be shown returns
// 0. The about box gives its OK button the same IDOK.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---------------------------------------------------------------- process

constexpr uint32_t NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr uint32_t HIGH_PRIORITY_CLASS = 0x00000080;

// ---------------------------------------------------------------- window messages

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
// Ends the message loop. Windows does not pass it to a window procedure, so the loop itself has to
// look for it.
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr uint32_t WM_NCPAINT = 0x0085;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
// Keys pressed while Alt is held, and F10, come as this pair in place of WM_KEYDOWN and WM_KEYUP;
// a handler for the plain pair alone misses Alt+F4.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_ENTERMENULOOP = 0x0211;
constexpr uint32_t WM_EXITMENULOOP = 0x0212;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_QUERYNEWPALETTE = 0x030F;
constexpr uint32_t WM_PALETTECHANGED = 0x0311;
constexpr uint32_t WM_USER = 0x0400;

// WM_ACTIVATE: low word of wParam; the high word is 1 while the window is minimised.
constexpr uint32_t WA_INACTIVE = 0;
// Compare the low word alone: a minimised window that loses activation gets wParam 0x00010000,
// which is not zero although its low word is WA_INACTIVE.
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;

// WM_SIZE wParam.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;

// WM_NCLBUTTONDOWN wParam: the part of the window that was hit.
constexpr uint32_t HTCLIENT = 1;
constexpr uint32_t HTMENU = 5;

// Mouse message wParam: buttons and modifier keys held.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

// WM_SYSCOMMAND wParam (the low four bits are the system's own and must be
// masked off: wParam & 0xFFF0).
constexpr uint32_t SC_SIZE = 0xF000;
// Dragging a window by its title bar sends 0xF012; masked with 0xFFF0 it becomes 0xF010, SC_MOVE.
// Compared unmasked it equals none of these values.
constexpr uint32_t SC_MOVE = 0xF010;
constexpr uint32_t SC_MINIMIZE = 0xF020;
constexpr uint32_t SC_MAXIMIZE = 0xF030;
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t SC_MOUSEMENU = 0xF090;
constexpr uint32_t SC_KEYMENU = 0xF100;
constexpr uint32_t SC_RESTORE = 0xF120;
constexpr uint32_t SC_SCREENSAVE = 0xF140;
constexpr uint32_t SC_MONITORPOWER = 0xF170;

// peek_message flags.
constexpr uint32_t PM_NOREMOVE = 0x0000;
// Without this bit the message stays in the queue and the next peek finds it again. PM_NOREMOVE is
// zero, so it can't be tested with &; it means that this bit is absent.
constexpr uint32_t PM_REMOVE = 0x0001;
constexpr uint32_t PM_NOYIELD = 0x0002;

// ---------------------------------------------------------------- virtual-key codes
// Letters and digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').

constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
// Key messages carry these side-neutral codes for Shift, Control and Alt. The left and right codes
// from VK_LSHIFT on serve for asking about the state of one side.
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;  // Alt
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_SNAPSHOT = 0x2C;
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_LWIN = 0x5B;
constexpr uint32_t VK_RWIN = 0x5C;
constexpr uint32_t VK_APPS = 0x5D;
// Lower-case letters can't stand in for key codes, because they fall into this range and the next:
// 'a' is 0x61, the numpad 1, and 'p' is 0x70, VK_F1.
constexpr uint32_t VK_NUMPAD0 = 0x60;  // .. VK_NUMPAD0 + 9
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F2 = 0x71;
constexpr uint32_t VK_F3 = 0x72;
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_F5 = 0x74;
constexpr uint32_t VK_F6 = 0x75;
constexpr uint32_t VK_F7 = 0x76;
constexpr uint32_t VK_F8 = 0x77;
constexpr uint32_t VK_F9 = 0x78;
constexpr uint32_t VK_F10 = 0x79;
constexpr uint32_t VK_F11 = 0x7A;
constexpr uint32_t VK_F12 = 0x7B;
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;
constexpr uint32_t VK_LSHIFT = 0xA0;
constexpr uint32_t VK_RSHIFT = 0xA1;
constexpr uint32_t VK_LCONTROL = 0xA2;
constexpr uint32_t VK_RCONTROL = 0xA3;
constexpr uint32_t VK_LMENU = 0xA4;
constexpr uint32_t VK_RMENU = 0xA5;
constexpr uint32_t VK_OEM_1 = 0xBA;       // ;
constexpr uint32_t VK_OEM_PLUS = 0xBB;    // =
constexpr uint32_t VK_OEM_COMMA = 0xBC;   // ,
constexpr uint32_t VK_OEM_MINUS = 0xBD;   // -
constexpr uint32_t VK_OEM_PERIOD = 0xBE;  // .
constexpr uint32_t VK_OEM_2 = 0xBF;       // /
constexpr uint32_t VK_OEM_3 = 0xC0;       // `
constexpr uint32_t VK_OEM_4 = 0xDB;       // [
constexpr uint32_t VK_OEM_5 = 0xDC;       // backslash
constexpr uint32_t VK_OEM_6 = 0xDD;       // ]
constexpr uint32_t VK_OEM_7 = 0xDE;       // '

// ---------------------------------------------------------------- windows

constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_OWNDC = 0x0020;

constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
// Two bits, WS_BORDER | WS_DLGFRAME. A window with a border and no title bar also gives a non-zero
// style & WS_CAPTION, so compare the masked result with WS_CAPTION itself.
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
// Works out at 0x00CF0000. WS_VISIBLE is not in it, so a window created with this style alone
// stays hidden until it is shown.
constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr uint32_t SW_HIDE = 0;
constexpr uint32_t SW_SHOWNORMAL = 1;
constexpr uint32_t SW_SHOWMINIMIZED = 2;
constexpr uint32_t SW_SHOWMAXIMIZED = 3;
constexpr uint32_t SW_SHOWNOACTIVATE = 4;
constexpr uint32_t SW_SHOW = 5;
constexpr uint32_t SW_MINIMIZE = 6;
constexpr uint32_t SW_RESTORE = 9;

constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_NOACTIVATE = 0x0010;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;

constexpr uint32_t RDW_INVALIDATE = 0x0001;
// Asks for the border and title to be repainted too. On Windows it has no effect unless
// RDW_INVALIDATE is given with it.
constexpr uint32_t RDW_FRAME = 0x0400;

// ---------------------------------------------------------------- menus

constexpr uint32_t MF_STRING = 0x0000;
constexpr uint32_t MF_ENABLED = 0x0000;
constexpr uint32_t MF_UNCHECKED = 0x0000;
constexpr uint32_t MF_BYCOMMAND = 0x0000;
// MF_ENABLED and MF_UNCHECKED are zero and can't be tested with &. An item is enabled when neither
// MF_GRAYED nor MF_DISABLED is set, and unchecked when MF_CHECKED is absent.
constexpr uint32_t MF_GRAYED = 0x0001;
constexpr uint32_t MF_DISABLED = 0x0002;
constexpr uint32_t MF_CHECKED = 0x0008;
constexpr uint32_t MF_POPUP = 0x0010;
// Makes an item number a position counted from 0, separators included; without it the number is a
// command id. The popups in the game's menu tables all have id 0, so a position is what tells them
// apart.
constexpr uint32_t MF_BYPOSITION = 0x0400;
constexpr uint32_t MF_SEPARATOR = 0x0800;
// Returned by the menu calls when the item does not exist.
constexpr uint32_t MENU_NO_ITEM = 0xFFFFFFFF;

// ---------------------------------------------------------------- timer

constexpr uint32_t TIME_ONESHOT = 0x0000;
constexpr uint32_t TIME_PERIODIC = 0x0001;

// ---------------------------------------------------------------- display

using hresult = int32_t;
constexpr hresult DD_OK = 0;
// Builds a DirectDraw error from its decimal code. The sum is made in unsigned arithmetic and then
// cast, so the set top bit makes the result negative: dd_error(450) is 0x88760000 + 0x1C2 =
// 0x887601C2. Failure can therefore be tested as a value below zero, with DD_OK as zero.
constexpr hresult dd_error(uint32_t code) { return static_cast<hresult>(0x88760000u + code); }
constexpr hresult DDERR_GENERIC = static_cast<hresult>(0x80004005u);
constexpr hresult DDERR_UNSUPPORTED = static_cast<hresult>(0x80004001u);
constexpr hresult DDERR_INVALIDPARAMS = static_cast<hresult>(0x80070057u);
constexpr hresult DDERR_OUTOFMEMORY = static_cast<hresult>(0x8007000Eu);
constexpr hresult DDERR_INVALIDMODE = dd_error(90);
constexpr hresult DDERR_INVALIDOBJECT = dd_error(130);
constexpr hresult DDERR_INVALIDPIXELFORMAT = dd_error(145);
constexpr hresult DDERR_INVALIDRECT = dd_error(150);
constexpr hresult DDERR_NOTFOUND = dd_error(255);
constexpr hresult DDERR_SURFACEBUSY = dd_error(430);
constexpr hresult DDERR_SURFACELOST = dd_error(450);
// The answer of a DirectDraw call made without its WAIT flag while the hardware is busy. It is no
// lasting failure: the same call can be tried again.
constexpr hresult DDERR_WASSTILLDRAWING = dd_error(540);
constexpr hresult DDERR_NOTFLIPPABLE = dd_error(582);
constexpr hresult DDERR_NOTLOCKED = dd_error(584);

constexpr uint32_t DDSCL_FULLSCREEN = 0x0001;
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x0002;
constexpr uint32_t DDSCL_NOWINDOWCHANGES = 0x0004;
constexpr uint32_t DDSCL_NORMAL = 0x0008;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x0010;
constexpr uint32_t DDSCL_ALLOWMODEX = 0x0040;

// Which fields of a surface description are given (creation) or filled.
constexpr uint32_t DDSD_CAPS = 0x00000001;
constexpr uint32_t DDSD_HEIGHT = 0x00000002;
constexpr uint32_t DDSD_WIDTH = 0x00000004;
constexpr uint32_t DDSD_PITCH = 0x00000008;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr uint32_t DDSD_PIXELFORMAT = 0x00001000;
constexpr uint32_t DDSD_REFRESHRATE = 0x00040000;

constexpr uint32_t DDSCAPS_BACKBUFFER = 0x00000004;
constexpr uint32_t DDSCAPS_COMPLEX = 0x00000008;
// A flipping chain is described by several bits together: DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP |
// DDSCAPS_COMPLEX is 0x218. DirectDraw also wants the number of back buffers, marked as given by
// DDSD_BACKBUFFERCOUNT.
constexpr uint32_t DDSCAPS_FLIP = 0x00000010;
constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr uint32_t DDSCAPS_MODEX = 0x00200000;
constexpr uint32_t DDSCAPS_STANDARDVGAMODE = 0x00400000;

constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x00000020;
constexpr uint32_t DDPF_RGB = 0x00000040;

constexpr uint32_t DDEDM_REFRESHRATES = 0x0001;
constexpr uint32_t DDEDM_STANDARDVGAMODES = 0x0002;
// Returned by an enumeration callback to stop. As it is zero, a callback that returns 0 out of
// habit for success ends the listing after the first entry.
constexpr int DDENUMRET_CANCEL = 0;
constexpr int DDENUMRET_OK = 1;

constexpr uint32_t DDBLT_COLORFILL = 0x00000400;
// The wait flags are not interchangeable: a blit takes 0x01000000, a lock or a flip takes
// 0x00000001. Passing DDLOCK_WAIT to a blit would set an unrelated bit and leave the blit without
// its wait.
constexpr uint32_t DDBLT_WAIT = 0x01000000;
constexpr uint32_t DDLOCK_WAIT = 0x00000001;
constexpr uint32_t DDFLIP_WAIT = 0x00000001;

constexpr uint32_t DDPCAPS_8BIT = 0x00000004;
constexpr uint32_t DDPCAPS_ALLOW256 = 0x00000040;
constexpr uint8_t PC_EXPLICIT = 0x02;
constexpr uint8_t PC_NOCOLLAPSE = 0x04;

}  // namespace plat
