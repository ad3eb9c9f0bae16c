#pragma once
// TConvertUIPackage: the part packages of one wizard, made for its convert
// type by the session object factory of the global store, owned in this order:
// source area, destination area, item map, field map, preview, rows select,
// execute, miscellaneous. FindControls(dialog) lets all eight find their
// controls on one dialog; the wizards instead bind each part to the page that
// carries it (BindPages).
//
// TBatchConvertUIPackage (source and destination both sets) hands, after
// construction, the item map package's table grid to the execute package, so
// the per-table progress of an all-tables export shows in that grid.
#include <array>
#include <memory>

#include "ui/framework/part_package.h"

class TConvertTypeOptions;

class TConvertUIPackage : public TUIPackage {
 public:
  enum TPart {
    kSourceArea,
    kDestArea,
    kItemMap,
    kFieldMap,
    kPreview,
    kRowsSelect,
    kExecute,
    kMisc
  };
  static constexpr int kPartCount = 8;

  explicit TConvertUIPackage(const TConvertTypeOptions& convertType);
  ~TConvertUIPackage() override;

  void FindControls(QWidget* owner) override;
  TUIPackage& Part(TPart part) const { return *FParts[part]; }

 protected:
  std::array<std::unique_ptr<TUIPackage>, kPartCount> FParts;
};

class TBatchConvertUIPackage : public TConvertUIPackage {
 public:
  explicit TBatchConvertUIPackage(const TConvertTypeOptions& convertType);
};

// Packages that carry the item grid of an item map, and execute packages that
// can show per-item progress in such a grid.
class IItemGridProvider {
 public:
  virtual ~IItemGridProvider() = default;
  // Null until the package has found its controls.
  virtual QWidget* ItemGrid() const = 0;
  // Column positions of the grid: source name, result, rows, destination name.
  virtual std::array<int, 4> ItemGridColumns() const = 0;
};

class IItemGridConsumer {
 public:
  virtual ~IItemGridConsumer() = default;
  virtual void SetItemGridProvider(IItemGridProvider* provider) = 0;
};
