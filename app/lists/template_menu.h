#pragma once
// The template menus: the first entries of a template list as items of a
// menu, folders as sub-menus. Entry i gets command id first + i, markers
// included, so a chosen id minus first is the entry's index.

class MenuBuilder;
struct TemplateList;

void AddTemplateMenuItems(const TemplateList& list, MenuBuilder& menu, int firstCommandId, int count);
