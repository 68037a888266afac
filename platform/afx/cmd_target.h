// Command targets and message maps.
//
// A message map is a static table of entries per class, chained to the table of its base
// class; a message is looked up from the most derived table base-ward and the first entry
// that matches handles it. Each entry holds a thunk made for the handler's signature, so a
// handler of the wrong signature does not compile.
#pragma once

#include <type_traits>

#include "platform/afx/object.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

class CCmdTarget;

namespace uao::afx {

// Calls one handler: the target is the object whose map holds the entry.
using MessageHandler = LRESULT (*)(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam);

template <class T>
struct MemberFunction;
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> {
  using Class = C;
  using Signature = R(A...);
};

template <auto F, class Signature>
constexpr bool kHasSignature = std::is_same_v<typename MemberFunction<decltype(F)>::Signature, Signature>;

// The object a handler runs on, as the class that declares the handler.
template <auto F>
typename MemberFunction<decltype(F)>::Class& HandlerObject(CCmdTarget& target) {
  return static_cast<typename MemberFunction<decltype(F)>::Class&>(target);
}

template <auto F>
LRESULT CommandThunk(CCmdTarget& target, UINT, WPARAM, LPARAM) {
  static_assert(kHasSignature<F, void()>, "a command handler is void Handler()");
  (HandlerObject<F>(target).*F)();
  return 0;
}

// A handler of a range of commands is told which one came.
template <auto F>
LRESULT CommandRangeThunk(CCmdTarget& target, UINT, WPARAM wParam, LPARAM) {
  static_assert(kHasSignature<F, void(UINT)>, "a command range handler is void Handler(UINT nID)");
  (HandlerObject<F>(target).*F)(LOWORD(wParam));
  return 0;
}

}  // namespace uao::afx

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  // For WM_COMMAND entries: the notification code and the range of identifiers.
  UINT nCode;
  UINT nID;
  UINT nLastID;
  uao::afx::MessageHandler pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when it is asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  uao::afx::MessageHandler pfn;
};

// The code of a WM_COMMAND from a menu or an accelerator, as OnCmdMsg sees it.
constexpr int CN_COMMAND = 0;

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {
#define END_MESSAGE_MAP()                                                                  \
  { 0, 0, 0, 0, nullptr }                                                                  \
  }                                                                                        \
  ;                                                                                        \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
  return &messageMap;                                                                      \
  }

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, static_cast<UINT>(CN_COMMAND), (id), (id), &::uao::afx::CommandThunk<&ThisClass::memberFxn>},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, static_cast<UINT>(wNotifyCode), (id), (id), &::uao::afx::CommandThunk<&ThisClass::memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, static_cast<UINT>(CN_COMMAND), (id), (idLast), &::uao::afx::CommandRangeThunk<&ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Runs the handler of command nID with notification nCode. With pHandlerInfo, only
  // reports whether there is one (and which) without running it. pExtra is not used: there
  // are no command-UI updates here.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The first entry of this object's maps, most derived first, that takes a message
  // (nMessage other than WM_COMMAND), else null.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;
  // The first entry for a message that carries a notification code (a reflected command).
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode) const;
};
