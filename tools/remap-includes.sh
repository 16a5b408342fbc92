#!/usr/bin/env bash
# Rewrites include paths of files that moved when app/ was split into foundation/,
# widgets/, platform/ and app/. Runs over the files given, or every source of the tree.
# Safe to run more than once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ $# -gt 0 ]; then files=("$@"); else
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' '*.cc' | grep -v '^build')
fi
[ ${#files[@]} -gt 0 ] || exit 0
sed -i -E \
  -e 's#"app/archive\.h"#"foundation/archive.h"#g' \
  -e 's#"app/byte_order\.h"#"foundation/byte_order.h"#g' \
  -e 's#"app/command_line\.h"#"foundation/command_line.h"#g' \
  -e 's#"app/crc32\.h"#"foundation/crc32.h"#g' \
  -e 's#"app/device_choice\.h"#"foundation/device_choice.h"#g' \
  -e 's#"app/document\.h"#"foundation/document.h"#g' \
  -e 's#"app/file_header\.h"#"foundation/file_header.h"#g' \
  -e 's#"app/file_io\.h"#"foundation/file_io.h"#g' \
  -e 's#"app/message_service\.h"#"foundation/message_service.h"#g' \
  -e 's#"app/profile\.h"#"foundation/profile.h"#g' \
  -e 's#"app/recent_file_list\.h"#"foundation/recent_file_list.h"#g' \
  -e 's#"app/app_options\.h"#"foundation/app_options.h"#g' \
  -e 's#"app/commands\.h"#"foundation/commands.h"#g' \
  -e 's#"app/context_help\.h"#"widgets/context_help.h"#g' \
  -e 's#"app/device_fonts\.h"#"widgets/device_fonts.h"#g' \
  -e 's#"app/find_dialog\.h"#"widgets/find_dialog.h"#g' \
  -e 's#"app/search_box\.h"#"widgets/search_box.h"#g' \
  -e 's#"app/image_drag_source\.h"#"widgets/image_drag_source.h"#g' \
  -e 's#"app/ip_address_ctrl\.h"#"widgets/ip_address_ctrl.h"#g' \
  -e 's#"app/message_box_service\.h"#"widgets/message_box_service.h"#g' \
  -e 's#"app/password_dialog\.h"#"widgets/password_dialog.h"#g' \
  -e 's#"app/progress_wnd\.h"#"widgets/progress_wnd.h"#g' \
  -e 's#"app/string_array_dialog\.h"#"widgets/string_array_dialog.h"#g' \
  -e 's#"app/toolbar_icons\.h"#"widgets/toolbar_icons.h"#g' \
  -e 's#"app/main_window\.h"#"widgets/main_window.h"#g' \
  -e 's#"app/doc_frame\.h"#"widgets/doc_frame.h"#g' \
  -e 's#"app/doc_template\.h"#"widgets/doc_template.h"#g' \
  -e 's#"app/settings_profile\.h"#"platform/settings_profile.h"#g' \
  -e 's#"app/internet_session\.h"#"platform/internet_session.h"#g' \
  -e 's#"app/tolvane_doc\.h"#"config/tolvane_doc.h"#g' \
  "${files[@]}"
