#pragma once
// TOwned<T>: sole ownership of an object whose class may be only declared where
// the owner lives. The deleter is chosen where the object is made (Owned), so the
// application frame can own objects of modules it does not include.
#include <memory>

template <class T>
struct TOwnedDeleter {
  void (*Free)(T*) = nullptr;
  void operator()(T* object) const {
    if (Free) Free(object);
  }
};

template <class T>
using TOwned = std::unique_ptr<T, TOwnedDeleter<T>>;

// Call where T is a complete type.
template <class T>
TOwned<T> Owned(T* object) {
  return TOwned<T>(object, TOwnedDeleter<T>{[](T* doomed) { delete doomed; }});
}
