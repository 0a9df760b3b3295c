// For the program's tests of the configuration windows: what the four restyle files hold,
// read back after the program ended.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "platform/files/file.h"
#include "restyle/restyle_files.h"

namespace app::testing {

// What the four restyle files hold, one line per record.
struct Stored {
  std::vector<std::string> sets;        // procedure/group/set
  std::vector<std::string> values;      // set property parameter=value
  std::vector<std::string> conditions;  // set id control property operator value manual
  std::vector<std::string> properties;  // type property
};

inline Stored ReadRestyleFiles() {
  restyle::RestyleFiles f;
  Stored s;
  const auto read = [](platform::files::File& file, const auto& line,
                       std::vector<std::string>& out) {
    if (!file.Open(platform::files::kReadOnly | platform::files::kDenyNone)) {
      ADD_FAILURE() << file.label();
      return;
    }
    file.Set();
    while (file.Next()) out.push_back(line());
    (void)file.Close();
  };
  using platform::Clip;
  read(
      f.ZOVCONDITIONSETFILE,
      [&] {
        return Clip(f.ZOVCS.PROCEDURENAME.view()) + "/" + Clip(f.ZOVCS.GROUPNAME.view()) + "/" +
               Clip(f.ZOVCS.CONDITIONALSET.view());
      },
      s.sets);
  read(
      f.ZOVRESTYLEFILE,
      [&] {
        return std::to_string(f.ZOVRF.CONDITIONALSETID) + " " + Clip(f.ZOVRF.PROPERTY.view()) +
               " " + Clip(f.ZOVRF.PARAMETER.view()) + "=" + Clip(f.ZOVRF.VALUE.view());
      },
      s.values);
  read(
      f.ZOVCONDITIONFILE,
      [&] {
        return std::to_string(f.ZOVCD.CONDITIONALSETID) + " " +
               std::to_string(f.ZOVCD.CONDITIONALID) + " " + Clip(f.ZOVCD.CONTROL.view()) + " " +
               std::to_string(f.ZOVCD.PROPERTYEQUATE) + " " + Clip(f.ZOVCD.OPERATOR.view()) + " " +
               Clip(f.ZOVCD.VALUE.view()) + " " + std::to_string(f.ZOVCD.MANUALVALUE);
      },
      s.conditions);
  read(
      f.ZOVPROPERTIESFILE,
      [&] {
        return std::to_string(f.ZOVPF.CONTROLTYPEEQUATE) + " " + Clip(f.ZOVPF.PROPERTY.view());
      },
      s.properties);
  return s;
}

inline bool Has(const std::vector<std::string>& lines, std::string_view part) {
  for (const std::string& l : lines) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace app::testing
