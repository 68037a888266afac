/*
 * Checks the run-time class records that the class macros build: kind tests, creation through a
 * factory and lookup by name. The shapes are registered for the application by the macros. The
 * plug-in classes are entered by hand under made-up module handles, and one test takes them from
 * pending, through an initialised extension module and its registered library, to termination,
 * asking for them by name at each stage.
 */
#include "platform/afx/object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/afx/archive.h"
#include "platform/afx/extension_module.h"

// A named namespace: the serial classes' extraction operators have external linkage.
namespace object_test {

class CShape : public CObject {
  DECLARE_SERIAL(CShape)
 public:
  // Tells a plain shape from a square, whose constructor sets 4.
  int sides = 0;
};

// Records CObject as its base although it derives from CShape, so kind tests match it exactly.
class CSquare : public CShape {
  DECLARE_SERIAL(CSquare)
 public:
  CSquare() { sides = 4; }
};

// Records its C++ base, so kind tests follow the chain.
class CTriangle : public CShape {
  DECLARE_SERIAL(CTriangle)
};

// Has a run-time class but neither factory nor serial support, for the cases where creation and
// lookup must give null.
class CNoFactory : public CObject {
  DECLARE_DYNAMIC(CNoFactory)
};

// The second argument is the base that kind tests follow, whatever the C++ base is. The third is
// the schema number; VERSIONABLE_SCHEMA stays in the recorded value as a flag.
IMPLEMENT_SERIAL(CShape, CObject, 1)
IMPLEMENT_SERIAL(CSquare, CObject, 2)
IMPLEMENT_SERIAL(CTriangle, CShape, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_DYNAMIC(CNoFactory, CObject)

namespace {

TEST(RuntimeClass, IsKindOfFollowsTheRecordedBase) {
  const CShape shape;
  const CSquare square;
  const CTriangle triangle;
  struct Case {
    const CObject* object;
    const CRuntimeClass* query;
    BOOL expected;
  };
  // A square is no CShape here, because its record goes straight to CObject, while a triangle
  // reaches CObject by way of CShape.
  const Case cases[] = {
      {&square, RUNTIME_CLASS(CSquare), TRUE},   {&square, RUNTIME_CLASS(CShape), FALSE},
      {&square, RUNTIME_CLASS(CObject), TRUE},   {&triangle, RUNTIME_CLASS(CShape), TRUE},
      {&triangle, RUNTIME_CLASS(CObject), TRUE}, {&triangle, RUNTIME_CLASS(CSquare), FALSE},
      {&shape, RUNTIME_CLASS(CSquare), FALSE},   {&shape, RUNTIME_CLASS(CShape), TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->IsKindOf(c.query), c.expected)
        << c.object->GetRuntimeClass()->m_lpszClassName << " as " << c.query->m_lpszClassName;
  }
}

TEST(RuntimeClass, RecordsNameSchemaSizeAndFactory) {
  const CRuntimeClass* square = RUNTIME_CLASS(CSquare);
  EXPECT_STREQ(square->m_lpszClassName, "CSquare");
  EXPECT_EQ(square->m_wSchema, 2u);
  EXPECT_EQ(square->m_nObjectSize, static_cast<int>(sizeof(CSquare)));
  EXPECT_EQ(RUNTIME_CLASS(CTriangle)->m_wSchema, VERSIONABLE_SCHEMA | 3);

  // The caller owns what CreateObject returns.
  std::unique_ptr<CObject> made(square->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), square);
  // The value 4 shows that the factory ran the CSquare constructor and did not just make a CShape.
  EXPECT_EQ(static_cast<CSquare*>(made.get())->sides, 4);
  EXPECT_TRUE(made->IsSerializable());

  EXPECT_EQ(RUNTIME_CLASS(CNoFactory)->CreateObject(), nullptr);
  EXPECT_FALSE(CNoFactory().IsSerializable());
}

TEST(RuntimeClass, ApplicationClassesAreFoundByName) {
  EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
  EXPECT_EQ(CRuntimeClass::FromName("CTriangle"), RUNTIME_CLASS(CTriangle));
  EXPECT_EQ(CRuntimeClass::FromName("CNoFactory"), nullptr);  // not serial, not registered
  // The whole name has to match; a prefix finds nothing.
  EXPECT_EQ(CRuntimeClass::FromName("CSquar"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

// Classes of a pretend extension module: their records are made without registration, and the
// test enters them as the macros would, under a handle of its own.
class CPluginA : public CObject {
  DECLARE_DYNCREATE(CPluginA)
};
class CPluginB : public CObject {
  DECLARE_DYNCREATE(CPluginB)
};
class COtherModule : public CObject {
  DECLARE_DYNCREATE(COtherModule)
};
// These are the factories that the class records below point to, and through which CreateObject on
// a record makes its object.
CObject* CPluginA::CreateObject() { return new CPluginA; }
CObject* CPluginB::CreateObject() { return new CPluginB; }
CObject* COtherModule::CreateObject() { return new COtherModule; }
IMPLEMENT_RUNTIMECLASS(CPluginA, CObject, kNonSerialSchema, CPluginA::CreateObject)
IMPLEMENT_RUNTIMECLASS(CPluginB, CObject, kNonSerialSchema, CPluginB::CreateObject)
IMPLEMENT_RUNTIMECLASS(COtherModule, CObject, kNonSerialSchema, COtherModule::CreateObject)

bool IsLive(const CDynLinkLibrary* library) {
  // Compares addresses only and never reads through the pointer, so it can also be asked about a
  // library that has been deleted.
  auto libraries = uao::afx::DynLinkLibraries();
  return std::find(libraries.begin(), libraries.end(), library) != libraries.end();
}

TEST(ExtensionModule, ClassesAreFoundOnlyWhileTheModuleIsRegistered) {
  // The addresses of two local variables serve as module handles. They only have to differ from
  // each other and from real ones; no module stands behind them.
  char pluginImage = 0;
  char otherImage = 0;
  auto* plugin = reinterpret_cast<HINSTANCE>(&pluginImage);
  auto* other = reinterpret_cast<HINSTANCE>(&otherImage);
  // The order matters: the module's chain is expected to run from CPluginA to CPluginB, as they
  // are added here.
  uao::afx::AddPendingClass(RUNTIME_CLASS(CPluginA), plugin);
  uao::afx::AddPendingClass(RUNTIME_CLASS(CPluginB), plugin);
  uao::afx::AddPendingClass(RUNTIME_CLASS(COtherModule), other);
  // Until a module takes them, pending classes belong to the application.
  EXPECT_EQ(CRuntimeClass::FromName("CPluginA"), RUNTIME_CLASS(CPluginA));

  AFX_EXTENSION_MODULE module{};
  // Takes the classes pending under this handle and no others. From here until a library is made
  // for the module they belong to nobody, so looking up CPluginA gives null, while COtherModule is
  // still pending and still found.
  ASSERT_TRUE(AfxInitExtensionModule(module, plugin));
  EXPECT_TRUE(module.bInitialized);
  EXPECT_EQ(module.hModule, plugin);
  ASSERT_EQ(module.pFirstSharedClass, RUNTIME_CLASS(CPluginA));
  ASSERT_EQ(module.pFirstSharedClass->m_pNextClass, RUNTIME_CLASS(CPluginB));
  // The chain ends here, so the class of the other handle was not swept in.
  EXPECT_EQ(module.pFirstSharedClass->m_pNextClass->m_pNextClass, nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CPluginA"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("COtherModule"), RUNTIME_CLASS(COtherModule));

  // AfxTermExtensionModule deletes it, which the analyser cannot follow.
  auto* library = new CDynLinkLibrary(module);  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
  EXPECT_TRUE(IsLive(library));
  EXPECT_EQ(library->m_hModule, plugin);
  EXPECT_EQ(CRuntimeClass::FromName("CPluginA"), RUNTIME_CLASS(CPluginA));
  const CRuntimeClass* b = CRuntimeClass::FromName("CPluginB");
  ASSERT_EQ(b, RUNTIME_CLASS(CPluginB));
  std::unique_ptr<CObject> made(b->CreateObject());
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CPluginB)));

  // Ends the registration and deletes the library, so from here on the pointer may only be
  // compared. Classes of the application and those still pending must stay findable.
  AfxTermExtensionModule(module);
  EXPECT_FALSE(module.bInitialized);
  EXPECT_FALSE(IsLive(library));
  EXPECT_EQ(CRuntimeClass::FromName("CPluginA"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CPluginB"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("COtherModule"), RUNTIME_CLASS(COtherModule));
  EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
}

TEST(ExtensionModule, ModuleHandlesNameLoadedBinaries) {
  // Two objects of one binary must lead to the same handle, whichever address is asked about.
  static const int first = 0;
  static const int second = 0;
  HINSTANCE self = uao::afx::ModuleHandleFromAddress(&first);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(uao::afx::ModuleHandleFromAddress(&second), self);
  // The C library's standard output stream lives in the C library, another binary.
  EXPECT_NE(uao::afx::ModuleHandleFromAddress(stdout), self);
  // An address in no binary gives a null handle, not an error.
  EXPECT_EQ(uao::afx::ModuleHandleFromAddress(nullptr), nullptr);
}

}  // namespace
}  // namespace object_test
