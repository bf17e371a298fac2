#pragma once

// Takes the pictures of a page's questions and answers into the page itself:
// each <img> whose src names a picture file in the blank's folder gets the
// file's bytes as a data: URI in place of its src, so the page, alone or in
// its package, shows the picture with no file beside it. Every other <img>
// stays as the teacher wrote it; those meant to be taken and not taken are
// listed for the teacher. The title takes no pictures: it is also the
// window's title and the page's file name, where markup is only text.

#include "blank/module1.h"

#include <QList>
#include <QString>

// Larger pictures would make a page slow to open on a phone and to send.
inline constexpr qint64 MaxPictureBytes = qint64{2} * 1024 * 1024;

struct RefusedPicture {
    int question = 0; // counted from 1
    QString file;     // as the src names it
    QString reason;
};

struct PagePictures {
    decltype(Module1::Items) items; // the item table with the pictures inside
    QList<RefusedPicture> refused;  // each file once per question
};

// Reads the pictures of the questions the page will hold from the working folder.
PagePictures takePictures(const Module1& state);

// The one message naming every picture not taken; empty when none was refused.
QString refusedPicturesText(const QList<RefusedPicture>& refused);
