// The small pictures of the folder tree and the code list, drawn once per process on
// first use and shared by every tree and list.
#pragma once

#include <QIcon>

// The tree's images: a closed folder for "Configuration" and its children, one picture
// for each single folder, an open folder for the recipes.
constexpr int kFolderImageCount = 10;

// The tree image of index `image`; an index out of range gives the closed folder.
const QIcon& FolderImage(int image);
// The picture of every program code in the code list's icon views: a small page.
const QIcon& RecordImage();
